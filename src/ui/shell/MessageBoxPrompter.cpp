#include "MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace vora {

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The button captions are the answers' names, with the accent the command line leaves out.
QString buttonText(Answer answer) {
    return answer == Answer::No ? QStringLiteral("Não") : answerName(answer);
}

QMessageBox::ButtonRole buttonRole(Answer answer) {
    switch (answer) {
    case Answer::Cancel:
    case Answer::Abort:
        return QMessageBox::RejectRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Shows the box and gives the activation back to the window that had it: without a window
// manager nobody else does, and the keys typed after the box would reach no widget.
void runLeavingTheWindowActive(QMessageBox& box) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active && active->isVisible() && !QApplication::activeWindow())
        active->activateWindow();
}

} // namespace

Answer MessageBoxPrompter::ask(const Prompt& prompt) {
    QMessageBox box(parent_);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    box.setIcon(boxIcon(prompt.style.icon));
    if (prompt.systemModal)
        box.setWindowModality(Qt::ApplicationModal);

    const QList<Answer> answers = prompt.style.answers();
    QHash<QAbstractButton*, Answer> answerOf;
    for (Answer answer : answers) {
        QPushButton* button = box.addButton(buttonText(answer), buttonRole(answer));
        answerOf.insert(button, answer);
        if (answer == prompt.style.defaultAnswer())
            box.setDefaultButton(button);
        // Escape closes the box as Cancel, or as Ok when it is the only button.
        if (answer == Answer::Cancel || answers.size() == 1)
            box.setEscapeButton(button);
    }
    runLeavingTheWindowActive(box);
    return answerOf.value(box.clickedButton(), prompt.style.defaultAnswer());
}

} // namespace vora
