#include "frmDadContr.h"

#include "sheets/InitialDataSheet.h"
#include "shell/Session.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kHeadingLine = 5;

// A label's text in rich text: blanks kept as typed, the value in bold.
QString lineHtml(const SummaryText& text) {
    return QStringLiteral("<span style=\"white-space: pre-wrap\">%1<b>%2</b></span>")
        .arg(text.label.toHtmlEscaped(), text.value.toHtmlEscaped());
}

} // namespace

frmDadContr::frmDadContr(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : SheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmDadContr"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraResumo"));
    guarded([&] { showSummary(page); });
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(page);
    body()->addWidget(scroll_, 1);

    auto* footer = new QLabel(footerHtml());
    footer->setObjectName(QStringLiteral("lblRodape"));
    footer->setTextFormat(Qt::RichText);
    footer->setWordWrap(true);
    footer->setMargin(10);
    footer->setFrameShape(QFrame::StyledPanel);
    body()->addWidget(footer);
}

void frmDadContr::showSummary(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    InitialDataSheet summary(session().database(), session().declaration().current(), session().years());
    for (const SummaryText& text : summary.summary()) {
        auto* line = new QLabel(lineHtml(text));
        line->setObjectName(QStringLiteral("lblTexto%1").arg(text.line));
        line->setTextFormat(Qt::RichText);
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        if (text.line == kHeadingLine) {
            QFont heading = line->font();
            heading.setBold(true);
            heading.setPointSize(heading.pointSize() + 1);
            line->setFont(heading);
            line->setAlignment(Qt::AlignCenter);
        }
        layout->addWidget(line);
    }
    layout->addStretch(1);
}

bool frmDadContr::focusField(const QString& column) {
    const int line = InitialDataSheet::lineOfColumn(column);
    auto* label = line < 0 ? nullptr : findChild<QLabel*>(QStringLiteral("lblTexto%1").arg(line));
    if (!label)
        return false;
    scroll_->ensureWidgetVisible(label);
    label->setFocus(Qt::OtherFocusReason);
    return true;
}

QString frmDadContr::footerHtml() {
    QString html = InitialDataSheet::footer().toHtmlEscaped();
    for (const QString& word : InitialDataSheet::footerEmphasis()) {
        const QString escaped = word.toHtmlEscaped();
        const qsizetype at = html.indexOf(escaped);
        if (at >= 0)
            html.replace(at, escaped.size(), QStringLiteral("<b>%1</b>").arg(escaped));
    }
    return QStringLiteral("<span style=\"white-space: pre-wrap\">%1</span>").arg(html);
}

} // namespace vora
