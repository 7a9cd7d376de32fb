#include "MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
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
QString buttonText(Answer answer) { return answer == Answer::No ? QStringLiteral("Não") : answerName(answer); }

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
    box.exec();
    return answerOf.value(box.clickedButton(), prompt.style.defaultAnswer());
}

} // namespace vora
