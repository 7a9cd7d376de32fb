#include "shell/Emblem.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace vora::Emblem {

namespace {

const QColor kGreen(0x1B, 0x6E, 0x3C);
const QColor kGold(0xE8, 0xB9, 0x2E);
const QColor kBlue(0x1F, 0x3C, 0x7A);

QPixmap blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPainterPath star(QPointF centre, qreal radius) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? radius : radius * 0.45;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap authority(int size) {
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(2, 2, size - 4, size - 4);
    painter.setPen(QPen(kGold, size / 30.0));
    painter.setBrush(kGreen);
    painter.drawEllipse(outer);
    const qreal inset = size * 0.16;
    painter.setBrush(kBlue);
    painter.setPen(QPen(Qt::white, size / 60.0));
    painter.drawEllipse(outer.adjusted(inset, inset, -inset, -inset));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF centre = outer.center();
    for (int i = 0; i < 5; ++i) {
        const qreal angle = -M_PI / 2 + i * 2 * M_PI / 5;
        const QPointF at(centre.x() + size * 0.17 * std::cos(angle),
                         centre.y() + size * 0.17 * std::sin(angle));
        painter.drawPath(star(at, size * 0.06));
    }
    return pixmap;
}

QPixmap program(int size) {
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 2, size - 4, size - 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBlue);
    painter.drawRoundedRect(box, size * 0.14, size * 0.14);
    painter.setBrush(kGold);
    painter.drawRect(QRectF(box.left(), box.center().y() + size * 0.05, box.width(), size * 0.06));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    font.setPixelSize(qRound(size * 0.27));
    painter.setFont(font);
    painter.drawText(QRectF(box.left(), box.top(), box.width(), box.height() * 0.55),
                     Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("VORA"));
    font.setPixelSize(qRound(size * 0.2));
    painter.setFont(font);
    painter.drawText(QRectF(box.left(), box.center().y() + size * 0.12, box.width(), box.height() * 0.35),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("2005"));
    return pixmap;
}

} // namespace vora::Emblem
