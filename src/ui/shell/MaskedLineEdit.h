#pragma once

#include <QLineEdit>

namespace vora {

// A line edit whose cursor never stands past the first blank of its input mask: a click on the
// empty part of the mask, or the focus given back after a refusal, would otherwise leave the
// cursor where every typed character falls off the mask's end. Without a mask it is a plain
// line edit.
class MaskedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

    // Where typing continues: the first blank of the mask; -1 when the mask is full or absent.
    int firstBlankPosition() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void keepCursorAtFirstBlank();
};

} // namespace vora
