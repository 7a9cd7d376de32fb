#pragma once

#include <QDialog>

class QLabel;

namespace vora {

// "Transmitir via Internet": shown when the transmission program is missing or too old. Tells
// where to get its current version (a link to the authority's page) and how a declaration is
// transmitted. Ok (also O and Esc) closes; Ajuda (D, F1) asks for the help.
class frmLumVex : public QDialog {
    Q_OBJECT

public:
    frmLumVex(const QString& webAddress, QWidget* parent = nullptr);

    QLabel* linkLabel() const { return link_; }

signals:
    void helpRequested(int topic);

private:
    QLabel* link_ = nullptr;
};

} // namespace vora
