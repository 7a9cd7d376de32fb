/*
 * Paints text and rules on a target's paged device in a grid of 1/12-inch columns and 1/6-inch
 * rows, converting to pixels from the device's logical DPI at every draw. A job moves from Idle
 * through begin() to Active, then to Ended by end() or to Abandoned by abandon(), by the
 * destructor or by a failure caught in guarded(). Drawing calls test isActive() first. The
 * measuring calls read device_ directly, so they need a job that has begun.
 */
#include "print/PrintSurface.h"

#include "print/PrintFailure.h"
#include "print/PrintTarget.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPen>

namespace vora {

namespace {

const QString kLayoutFace = QStringLiteral("Liberation Mono");

} // namespace

QString PrintSurface::faceFamily() {
    if (QFontDatabase::hasFamily(kLayoutFace))
        return kLayoutFace;
    // Falls back to the system's fixed-pitch face when the layouts' face is not installed.
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

PrintSurface::PrintSurface(PrintTarget& target)
    : target_(target) {}

PrintSurface::~PrintSurface() {
    abandon();
}

void PrintSurface::begin() {
    // A second begin() on an active job does nothing, and refused_ keeps a surface abandoned while
    // Idle from ever starting.
    if (state_ == State::Active || refused_)
        return;
    // Text needs the fonts of a graphical application (the command line makes an offscreen one).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw PrintFailure::printer(QStringLiteral("no graphical application: fonts are not available"));
    device_ = &target_.open();
    // Set to Active before painter_.begin(), so the abandon() in the failure path counts the job
    // as started and lets the target discard what open() created.
    state_ = State::Active;
    if (!painter_.begin(device_)) {
        abandon();
        throw PrintFailure::printer(QStringLiteral("the device refused to start the job"));
    }
    // Each job starts at 10 points regular at the top-left corner, so a size set before begin() is
    // replaced here and nothing carries over from a previous job.
    points_ = 10;
    bold_ = false;
    column_ = 0;
    row_ = 0;
    applyFont();
}

qreal PrintSurface::columnPixels() const {
    // At the PDF target's 720 dpi a column is 60 pixels and a row is 120.
    return device_->logicalDpiX() / kColumnsPerInch;
}

qreal PrintSurface::rowPixels() const {
    return device_->logicalDpiY() / kRowsPerInch;
}

qreal PrintSurface::width() const {
    // With the PDF target, 197.3 mm of printable A4 width at 720 dpi is about 5594 pixels, or
    // about 93 columns.
    return device_->width() / columnPixels();
}

void PrintSurface::setFont(qreal points, bool bold) {
    points_ = points;
    bold_ = bold;
    if (isActive())
        applyFont();
}

void PrintSurface::applyFont() {
    font_ = QFont(faceFamily());
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    // Without hinting or kerning, advances scale linearly with the point size, so the characters
    // stay on their columns.
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setKerning(false);
    font_.setPointSizeF(points_);
    font_.setBold(bold_);
    painter_.setFont(font_);
}

qreal PrintSurface::textWidth(const QString& text) const {
    return QFontMetricsF(font_, device_).horizontalAdvance(text) / columnPixels();
}

qreal PrintSurface::lineHeight() const {
    return QFontMetricsF(font_, device_).height() / rowPixels();
}

void PrintSurface::print(const QString& text) {
    if (!isActive())
        return;
    // drawText places the baseline, so adding the ascent makes row_ the top of the line.
    const qreal ascent = QFontMetricsF(font_, device_).ascent();
    painter_.drawText(QPointF(column_ * columnPixels(), row_ * rowPixels() + ascent), text);
    column_ += textWidth(text);
}

void PrintSurface::printLine(const QString& text) {
    print(text);
    column_ = 0;
    row_ += lineHeight();
}

void PrintSurface::rule(qreal fromColumn, qreal toColumn, qreal printerPixels) {
    if (!isActive())
        return;
    // Converts printer pixels to device pixels: 2 pixels at 300 dpi become 4.8 on a 720-dpi
    // device.
    QPen pen(Qt::black, printerPixels * device_->logicalDpiY() / kPrinterPixelsPerInch);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    const qreal y = row_ * rowPixels();
    painter_.drawLine(QPointF(fromColumn * columnPixels(), y), QPointF(toColumn * columnPixels(), y));
}

// The job is abandoned before the failure is rethrown, so the target's abort runs before any
// caller sees the exception.
template <typename Step> void PrintSurface::guarded(Step step) {
    try {
        step();
    } catch (const PrintFailure&) {
        abandon();
        throw;
    }
}

void PrintSurface::newPage() {
    if (!isActive())
        return;
    guarded([this] {
        // Output errors in the pages written so far are raised at each page break rather than only
        // at the end.
        target_.checkOutput();
        if (!device_->newPage())
            throw PrintFailure::printer(QStringLiteral("the device refused a new page"));
    });
    column_ = 0;
    row_ = 0;
}

void PrintSurface::end() {
    if (!isActive())
        return;
    guarded([this] { target_.deliver(painter_); });
    // Set only after deliver() succeeds; when deliver() throws, guarded() has already abandoned
    // the job.
    state_ = State::Ended;
}

void PrintSurface::abandon() {
    if (state_ == State::Ended || state_ == State::Abandoned)
        return;
    const bool started = state_ == State::Active;
    // refused_ is set only for an abandon while Idle; ending an active job this way leaves begin()
    // free to start the next job.
    refused_ = state_ == State::Idle;
    state_ = State::Abandoned;
    if (started)
        target_.abort(painter_);
}

} // namespace vora
