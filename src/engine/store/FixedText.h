#pragma once

#include <QString>

namespace vora {

// A text of fixed width: a shorter value is padded with spaces on the right, a longer one is
// cut. A default-constructed text is blank (all spaces).
template <int Width> class FixedText {
public:
    static constexpr int width = Width;

    FixedText()
        : text_(Width, QLatin1Char(' ')) {}
    FixedText(const QString& value) { assign(value); }
    FixedText(const char* value) { assign(QString::fromUtf8(value)); }

    FixedText& operator=(const QString& value) {
        assign(value);
        return *this;
    }
    FixedText& operator=(const char* value) {
        assign(QString::fromUtf8(value));
        return *this;
    }

    const QString& text() const { return text_; }
    QString trimmed() const { return text_.trimmed(); }
    bool isBlank() const { return text_.trimmed().isEmpty(); }

    bool operator==(const FixedText&) const = default;
    bool operator==(const QString& other) const { return text_ == other; }
    bool operator==(const char* other) const { return text_ == QString::fromUtf8(other); }

private:
    void assign(const QString& value) { text_ = value.left(Width).leftJustified(Width, QLatin1Char(' ')); }

    QString text_;
};

} // namespace vora
