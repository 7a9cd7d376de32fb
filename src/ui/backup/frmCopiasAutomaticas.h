#pragma once

#include "backup/AutomaticCopies.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vora {

class Session;

// "Cópias Automáticas do Banco de Dados": the copies of the whole database the program took on
// its own, newest first, with the date and time of each, its size and the declarations it
// holds. "Recuperar" (Enter, or a double-click on a line) puts the chosen copy back in place of
// the database after a confirming question; the window closes once it has. "Fechar" or Esc
// closes it; "Ajuda" or F1 asks for its help page.
class frmCopiasAutomaticas : public QDialog {
    Q_OBJECT

public:
    static const QString kCaption;

    explicit frmCopiasAutomaticas(Session& session, QWidget* parent = nullptr);

    // The question that confirms the restore of a copy (Sim/Não, Não by default).
    static QString restoreQuestion(const AutomaticCopy& copy);

    QTreeWidget* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    QLineEdit* folderLine() const { return folderLine_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* helpButton() const { return help_; }

    // The copies listed, in the order of the lines.
    const QList<AutomaticCopy>& copies() const { return copies_; }
    // Selects the line of the copy of that name; false when none is listed.
    bool selectCopy(const QString& name);

    // Recuperar: the selected copy, once confirmed.
    void accept() override;

signals:
    void helpRequested(int topic);

private:
    void refresh();
    void updateButtons();
    void restoreFromList();

    Session& session_;
    QList<AutomaticCopy> copies_;
    QLineEdit* folderLine_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace vora
