#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace vora {

class PrintTarget;

// The page the printed layouts are written on. Positions are columns of 1/12 inch and rows of
// 1/6 inch from the top-left corner of the printable area, whatever the device's resolution, so
// a page looks the same on a printer and in a PDF file. Text is set in a fixed-pitch face: at 10
// points one character is one column wide.
//
// A job starts with begin() and finishes with end() or abandon(). The device's failures are
// thrown as PrintFailure, and a failed job is abandoned before the failure leaves the surface.
// Once a job is over every drawing call does nothing: nothing more reaches the device.
class PrintSurface {
public:
    static constexpr qreal kColumnsPerInch = 12;
    static constexpr qreal kRowsPerInch = 6;
    // The rule's thickness is given in pixels of a 300-dot-per-inch printer.
    static constexpr qreal kPrinterPixelsPerInch = 300;

    // "Liberation Mono" (the metrics of the layouts' face), or the system's fixed-pitch face.
    static QString faceFamily();

    explicit PrintSurface(PrintTarget& target);
    // A job neither ended nor abandoned is abandoned.
    ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    // Starts a job: the first one, or the next one on the same target once the last job was
    // ended or abandoned. A surface abandoned before any job started stays abandoned.
    void begin();
    // Started and neither ended nor abandoned.
    bool isActive() const { return state_ == State::Active; }
    bool isAbandoned() const { return state_ == State::Abandoned; }

    // W: the printable width in columns.
    qreal width() const;

    // The font of what is printed next (10 points regular at the start of a job). The measures
    // below need a started job: they are taken on its device.
    void setFont(qreal points, bool bold = false);
    void setBold(bool bold) { setFont(points_, bold); }
    qreal fontPoints() const { return points_; }
    bool isBold() const { return bold_; }
    // The width of a text in the current font, in columns.
    qreal textWidth(const QString& text) const;
    // The height of one line of the current font, in rows.
    qreal lineHeight() const;

    qreal column() const { return column_; }
    void setColumn(qreal column) { column_ = column; }
    qreal row() const { return row_; }
    void setRow(qreal row) { row_ = row; }
    void moveDown(qreal rows) { row_ += rows; }

    // Prints at the current position and moves the column past the text.
    void print(const QString& text);
    // Prints, then moves to column 0 one line lower.
    void printLine(const QString& text = QString());
    // A horizontal line at the current row from one column to another.
    void rule(qreal fromColumn, qreal toColumn, qreal printerPixels);

    // Starts a new page at its top-left corner.
    void newPage();
    // Finishes the job: it reaches the printer, or the file is kept.
    void end();
    // Stops the job at once and keeps nothing of it; never fails.
    void abandon();

private:
    enum class State { Idle, Active, Ended, Abandoned };

    void applyFont();
    qreal columnPixels() const;
    qreal rowPixels() const;
    // Abandons the job when the step throws, then lets the failure go on.
    template <typename Step> void guarded(Step step);

    PrintTarget& target_;
    QPainter painter_;
    QPagedPaintDevice* device_ = nullptr;
    State state_ = State::Idle;
    bool refused_ = false; // abandoned before any job started
    QFont font_;
    qreal points_ = 10;
    bool bold_ = false;
    qreal column_ = 0;
    qreal row_ = 0;
};

} // namespace vora
