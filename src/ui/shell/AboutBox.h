#pragma once

#include <QDialog>

namespace vora {

// "Sobre o VORA 2005": what the program is, for whom, its version date and the authority's
// web page.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(const QString& webAddress, QWidget* parent = nullptr);
};

} // namespace vora
