#include "TypeAhead.h"

#include "shell/TextSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>

namespace vora {

namespace {

// The list of the drop-down, open: the keys typed into it.
class TypeAheadListView : public QListView {
public:
    void keyboardSearch(const QString& search) override {
        if (!model())
            return;
        QStringList texts;
        for (int row = 0; row < model()->rowCount(rootIndex()); ++row)
            texts.append(model()->index(row, modelColumn(), rootIndex()).data().toString());
        const int found = typeAhead_.find(search, texts);
        if (found >= 0)
            setCurrentIndex(model()->index(found, modelColumn(), rootIndex()));
    }

private:
    TypeAhead typeAhead_;
};

// The drop-down, closed: the keys typed into it go to its list's search, and the entry found
// is chosen as a click on it chooses it.
class TypeAheadKeys : public QObject {
public:
    explicit TypeAheadKeys(QComboBox* list)
        : QObject(list)
        , list_(list) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_ || event->type() != QEvent::KeyPress || list_->isEditable())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QAbstractItemView* view = list_->view();
        view->setCurrentIndex(list_->model()->index(list_->currentIndex(), list_->modelColumn()));
        view->keyboardSearch(text);
        const int found = view->currentIndex().row();
        if (found >= 0 && found != list_->currentIndex()) {
            list_->setCurrentIndex(found);
            emit list_->activated(found);
        }
        return true;
    }

private:
    QComboBox* list_;
};

} // namespace

int TypeAhead::find(const QString& keys, const QStringList& texts) {
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceLastKey_.start();
    typed_ += keys;
    return ListSearch(texts).find(typed_);
}

void enableTypeAhead(QComboBox* list) {
    list->setView(new TypeAheadListView);
    list->installEventFilter(new TypeAheadKeys(list));
}

} // namespace vora
