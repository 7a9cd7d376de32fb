#include "frmAbertura.h"

#include "shell/Emblem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kStartDelayMs = 1000;
constexpr int kPictureSize = 120;

// Lengths on the splash are given in twips (1/1440 inch).
int twipsToPixels(int twips, const QWidget* widget) {
    return qRound(twips * widget->logicalDpiY() / 1440.0);
}

QLabel* centredLabel(const QString& text, int pointSize, bool bold) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

frmAbertura::frmAbertura(Session& session, StartupEnvironment environment)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , sequence_(session, std::move(environment)) {
    setObjectName(QStringLiteral("frmAbertura"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xE6));
    setPalette(shade);

    picture_ = new QLabel;
    picture_->setPixmap(Emblem::authority(kPictureSize));
    picture_->setFixedSize(kPictureSize, kPictureSize);
    picture_->setScaledContents(true);
    auto* pictureFrame = new QWidget;
    pictureFrame->setFixedSize(kPictureSize, kPictureSize);
    picture_->setParent(pictureFrame);

    auto* logo = new QLabel;
    logo->setPixmap(Emblem::program(kPictureSize));

    auto* texts = new QVBoxLayout;
    texts->addWidget(centredLabel(QStringLiteral("TRAMONDIA"), 12, true));
    texts->addWidget(centredLabel(QStringLiteral("ZELVANORA"), 12, true));
    texts->addSpacing(16);
    texts->addWidget(
        centredLabel(QStringLiteral("Declaração Simplificada da Pessoa Jurídica - Simples"), 14, true));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(28, 28, 28, 28);
    row->setSpacing(24);
    row->addWidget(pictureFrame);
    row->addLayout(texts, 1);
    row->addWidget(logo);
    adjustSize();
    placeOnScreen();
}

void frmAbertura::placeOnScreen() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame = rect();
    frame.moveCenter(screen.center());
    move(frame.left(), frame.top() + twipsToPixels(500, this));
}

void frmAbertura::start() {
    QTimer::singleShot(kStartDelayMs, this, &frmAbertura::runStartup);
}

void frmAbertura::runStartup() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    for (const StartupSequence::Step& step : sequence_.steps()) {
        const bool passed = step.run();
        QApplication::processEvents();
        if (!passed) {
            QApplication::restoreOverrideCursor();
            emit startupFinished(false);
            return;
        }
    }
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    shrinkPicture();
    emit startupFinished(true);
}

// The picture shrinks towards its centre before the main window appears.
void frmAbertura::shrinkPicture() {
    const int step = std::max(1, twipsToPixels(10, this));
    QRect area = picture_->geometry();
    while (area.width() > step) {
        area.adjust(step / 2, step / 2, -(step - step / 2), -(step - step / 2));
        picture_->setGeometry(area);
        QApplication::processEvents();
    }
    picture_->hide();
}

} // namespace vora
