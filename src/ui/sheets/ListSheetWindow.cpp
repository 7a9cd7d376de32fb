/*
 * Shows a list sheet. A ListSheetEditor made for the sheet code holds the rows, the field values
 * and the editing state. The window mirrors it in a table of rows, an optional footer of column
 * totals or a total label, a detail area of field widgets, and the Include, Change, Delete, Ok and
 * Cancel buttons. initialise must run after construction: it opens the editor, builds the widgets
 * and refreshes them. User actions call the editor and then refresh, which rewrites the widgets
 * from the editor under the refreshing_ flag so that the signals and focus events this causes are
 * ignored. Field widgets carry their column in a dynamic property; one event filter turns their
 * focus and key events into calls on the editor, and refusals found while leaving a field are
 * shown later, from the event loop.
 */
#include "ListSheetWindow.h"

#include "EditingKeys.h"
#include "sheets/ListSheets.h"
#include "shell/EditingHost.h"
#include "shell/MaskedLineEdit.h"
#include "shell/Session.h"
#include "shell/TypeAhead.h"
#include "store/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace vora {

namespace {

// Name of the dynamic property that tags each field widget with its column; columnOf reads it, and
// the event filter treats a widget without it as no field.
const char* const kColumnProperty = "listSheetColumn";
// A free text this long is written on several lines.
constexpr int kMultiLineLength = 100;
// Each line of the detail grid holds two caption and cell pairs.
constexpr int kDetailGridColumns = 4;
constexpr int kMinimumColumnWidth = 48;
constexpr int kColumnPadding = 16;
constexpr int kWrappedHeadingWidth = 120;

// A sheet code the declaration lacks throws, so the window's constructor fails and no window is
// built.
std::unique_ptr<ListSheetEditor> createEditor(Session& session, const QString& sheetCode) {
    const ListSheetContext context = ListSheetContext::fromDeclaration(
        session.declaration().current(), session.years().calendar, session.years().exercise);
    std::unique_ptr<ListSheetEditor> editor = createListSheet(sheetCode, session.database(), context);
    if (!editor)
        throw std::runtime_error(
            QStringLiteral("A declaração não tem a ficha %1.").arg(sheetCode).toStdString());
    return editor;
}

// The letters whose Ctrl combinations pass through the fields and the list to the main window.
const QString kPassedLetters = QStringLiteral("ABEFGJLMNPST");

bool isTextField(const QObject* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The Ctrl shortcuts of the main window's menus pass through the fields and the list, except
// the editing keys of a text field, which are the field's own.
bool isMenuShortcut(const QObject* watched, const QKeyEvent& event) {
    // Only Ctrl with a letter from A to Z counts. Example: for Ctrl+S, Key_S minus Key_A is 18,
    // which gives the letter S, and S is in kPassedLetters.
    if (!(event.modifiers() & Qt::ControlModifier) || event.key() < Qt::Key_A || event.key() > Qt::Key_Z)
        return false;
    // In a text field, the editing keys stay with the field even when their letter is in the list.
    if (isTextField(watched) && EditingKeys::isTextEditingKey(event))
        return false;
    return kPassedLetters.contains(QChar(u'A' + (event.key() - Qt::Key_A)));
}

// A popup opening, such as a combo box's list, or the whole window gaining or losing activation
// does not count as entering or leaving a field.
bool isFocusChangeOfTheUser(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void paintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    // A combo box paints its face with the Button role; a label uses the Window role, which it
    // fills only when autoFillBackground is on.
    if (qobject_cast<QComboBox*>(widget))
        palette.setColor(QPalette::Button, colour);
    if (qobject_cast<QLabel*>(widget)) {
        palette.setColor(QPalette::Window, colour);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// The combo is rebuilt only when a code or a text differs, so an unchanged list keeps its current
// index; example: the same three choices with one text changed rebuild all three.
void fillChoices(QComboBox* combo, const QList<ListChoice>& choices) {
    bool same = combo->count() == choices.size();
    for (int i = 0; same && i < choices.size(); ++i)
        same =
            combo->itemData(i).toString() == choices.at(i).code && combo->itemText(i) == choices.at(i).text;
    if (same)
        return;
    combo->clear();
    for (const ListChoice& choice : choices)
        combo->addItem(choice.text, choice.code);
}

QPushButton* button(const QString& name, const QString& caption) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(name);
    pushButton->setMinimumWidth(90);
    return pushButton;
}

} // namespace

// The editor is created here, but the widgets are created only in initialise.
ListSheetWindow::ListSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : SheetWindow(session, sheet, parent)
    , editor_(createEditor(session, sheet.code)) {}

ListSheetWindow::~ListSheetWindow() = default;

// The lookup goes through the editor's field description, so a column the editor does not know
// gives null.
QWidget* ListSheetWindow::fieldWidget(const QString& column) const {
    const ListFieldDescription* field = editor_->field(column);
    return field ? fields_.value(field->column) : nullptr;
}

// Order matters: the editor is opened before the list, whose columns it supplies; the field
// widgets must exist before layOutDetail places them and orderTabs chains them; refresh fills
// everything last.
void ListSheetWindow::initialise(const QList<QStringList>& detailRows) {
    editor_->open();
    createList();

    auto* detail = new QFrame;
    detail->setObjectName(QStringLiteral("fraDetalhe"));
    detail->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(detail);
    for (const ListFieldDescription& field : editor_->fields())
        fields_.insert(field.column, createFieldWidget(field));
    layOutDetail(grid, detailRows);
    createButtons();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* pushButton : {include_, change_, delete_, ok_, cancel_})
        buttons->addWidget(pushButton);
    buttons->addStretch(1);

    body()->setContentsMargins(8, 8, 8, 8);
    body()->setSpacing(6);
    body()->addWidget(list_, 1);
    if (footer_)
        body()->addWidget(footer_);
    body()->addWidget(total_);
    body()->addWidget(detail);
    body()->addLayout(buttons);
    orderTabs();
    refresh();
}

QWidget* ListSheetWindow::detailCell(const QString& column) {
    return fields_.value(column);
}

QWidget* ListSheetWindow::createFieldWidget(const ListFieldDescription& field) {
    QWidget* widget = nullptr;
    switch (field.kind) {
    // A derived field is a sunken label returned early: it gets no column property, no event
    // filter and no caption, so the event filter never treats it as a field.
    case ListFieldKind::Derived: {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl") + field.column);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->hide(); // shown where a window places it
        return label;
    }
    case ListFieldKind::Choice: {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cbo") + field.column);
        enableTypeAhead(combo);
        // The choices are filled here and again on every refreshField.
        fillChoices(combo, editor_->choices(field.column));
        // activated fires only on a user's choice, not on setCurrentIndex during a refresh.
        connect(combo, &QComboBox::activated, this, [this, column = field.column] { onChoice(column); });
        widget = combo;
        break;
    }
    case ListFieldKind::Flag: {
        auto* check = new QCheckBox(field.caption);
        check->setObjectName(QStringLiteral("chk") + field.column);
        // clicked fires only on a user's click, not on setChecked during a refresh.
        connect(check, &QCheckBox::clicked, this,
                [this, column = field.column](bool checked) { onFlag(column, checked); });
        widget = check;
        break;
    }
    default:
        // Text fields of at least kMultiLineLength characters get a three-line plain text editor,
        // in which Tab moves on instead of typing a tab.
        if (field.kind == ListFieldKind::Text && field.maxLength >= kMultiLineLength) {
            auto* text = new QPlainTextEdit;
            text->setTabChangesFocus(true);
            text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
            widget = text;
        } else if (field.hasMask()) {
            auto* masked = new MaskedLineEdit;
            masked->setInputMask(field.qtInputMask());
            widget = masked;
        } else {
            auto* line = new QLineEdit;
            if (field.kind == ListFieldKind::Amount)
                line->setAlignment(Qt::AlignRight);
            widget = line;
        }
        widget->setObjectName(QStringLiteral("txt") + field.column);
        break;
    }
    // Every field widget that is not derived gets its column property, no context menu, and this
    // window as its event filter.
    widget->setProperty(kColumnProperty, field.column);
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    widget->installEventFilter(this);
    if (field.kind != ListFieldKind::Flag) {
        // Captions wait in captions_ until layOutDetail places them or deletes the ones it did not
        // use.
        auto* caption = new QLabel(field.caption);
        caption->setObjectName(QStringLiteral("lblCaption") + field.column);
        caption->setBuddy(widget);
        captions_.insert(field.column, caption);
    }
    return widget;
}

void ListSheetWindow::createList() {
    const QList<ListColumn> columns = editor_->listColumns();
    list_ = new QTableWidget(0, int(columns.size()));
    list_->setObjectName(QStringLiteral("grdLista"));
    QStringList captions;
    for (const ListColumn& column : columns)
        captions.append(column.caption);
    list_->setHorizontalHeaderLabels(captions);
    // Word wrap in the alignment lets long headings break at spaces; fitHeaderHeight sets the
    // height they need.
    list_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setAlternatingRowColors(true);
    list_->setContextMenuPolicy(Qt::PreventContextMenu);
    list_->installEventFilter(this);
    // The viewport is filtered for its resize, which refits the columns.
    list_->viewport()->installEventFilter(this);
    // Only the row is passed on; a column change within the same row also arrives here, and
    // onListRowChanged decides what to do.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) { onListRowChanged(row); });

    total_ = new QLabel;
    total_->setObjectName(QStringLiteral("lblTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = total_->font();
    bold.setBold(true);
    total_->setFont(bold);

    // Without a column footer, only the total label is used.
    if (!hasColumnFooter())
        return;
    footer_ = new QTableWidget(1, int(columns.size()));
    footer_->setObjectName(QStringLiteral("grdTotais"));
    footer_->horizontalHeader()->hide();
    footer_->verticalHeader()->hide();
    footer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer_->setSelectionMode(QAbstractItemView::NoSelection);
    footer_->setFocusPolicy(Qt::NoFocus);
    footer_->setFont(bold);
    // The footer is one row high plus its frame.
    footer_->setFixedHeight(footer_->verticalHeader()->defaultSectionSize() + 2 * footer_->frameWidth());
    // The footer follows the list's column widths and horizontal scrolling, so each total stays
    // under its column.
    connect(list_->horizontalHeader(), &QHeaderView::sectionResized, footer_,
            [this](int section, int, int size) { footer_->setColumnWidth(section, size); });
    connect(list_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

void ListSheetWindow::createButtons() {
    include_ = button(QStringLiteral("cmdIncluir"), QStringLiteral("&Incluir"));
    change_ = button(QStringLiteral("cmdAlterar"), QStringLiteral("Al&terar"));
    delete_ = button(QStringLiteral("cmdExcluir"), QStringLiteral("E&xcluir"));
    ok_ = button(QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cancel_ = button(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    connect(include_, &QPushButton::clicked, this, &ListSheetWindow::onInclude);
    connect(change_, &QPushButton::clicked, this, &ListSheetWindow::onChange);
    connect(delete_, &QPushButton::clicked, this, &ListSheetWindow::onDelete);
    connect(ok_, &QPushButton::clicked, this, &ListSheetWindow::onOk);
    connect(cancel_, &QPushButton::clicked, this, &ListSheetWindow::onCancel);
}

// Each line of fields takes captions and cells in turn; the last cell of a line spans what is
// left of it. A check box has no caption of its own: its text is the caption.
void ListSheetWindow::layOutDetail(QGridLayout* grid, const QList<QStringList>& detailRows) {
    for (int row = 0; row < detailRows.size(); ++row) {
        int gridColumn = 0;
        const QStringList& columns = detailRows.at(row);
        for (int i = 0; i < columns.size(); ++i) {
            const ListFieldDescription* field = editor_->field(columns.at(i));
            if (!field)
                continue;
            // A flag has no caption, so only its cell is placed.
            if (QLabel* caption = captions_.value(field->column))
                grid->addWidget(caption, row, gridColumn);
            const int span = i == columns.size() - 1 ? kDetailGridColumns - gridColumn - 1 : 1;
            // Adding the widget to a layout on the detail frame makes the frame its parent.
            grid->addWidget(detailCell(field->column), row, gridColumn + 1, 1, span);
            gridColumn += 2;
        }
    }
    // Only the cell columns stretch; the captions keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // A caption whose field the window does not place goes.
    for (auto it = captions_.begin(); it != captions_.end();) {
        // A caption with a parent was placed; one without a parent was never placed, and nothing
        // else would delete it.
        if (it.value()->parentWidget()) {
            ++it;
            continue;
        }
        delete it.value();
        it = captions_.erase(it);
    }
}

// Tab goes from the list through the typed fields in the editor's order, then through the five
// buttons.
void ListSheetWindow::orderTabs() {
    QWidget* previous = list_;
    for (const ListFieldDescription& field : editor_->fields()) {
        QWidget* widget = fields_.value(field.column);
        if (!field.isTyped() || !widget)
            continue;
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    for (QPushButton* pushButton : {include_, change_, delete_, ok_, cancel_}) {
        QWidget::setTabOrder(previous, pushButton);
        previous = pushButton;
    }
}

void ListSheetWindow::refresh() {
    // The earlier value is restored rather than cleared, so a refresh inside another one leaves
    // the outer guard on.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    refreshList();
    refreshFooter();
    total_->setText(editor_->totalText());
    // The total label shows only when there is no footer.
    total_->setVisible(!footer_);
    refreshFields();
    refreshButtons();
    refreshed();
    refreshing_ = wasRefreshing;
}

void ListSheetWindow::refreshDetail() {
    const bool wasRefreshing = std::exchange(refreshing_, true);
    refreshFields();
    refreshButtons();
    refreshed();
    refreshing_ = wasRefreshing;
}

// Every cell gets a new item on each refresh; setRowCount drops the surplus rows.
void ListSheetWindow::refreshList() {
    const QList<ListColumn> columns = editor_->listColumns();
    list_->setRowCount(editor_->rowCount());
    for (int c = 0; c < columns.size(); ++c) {
        const ListFieldDescription* field = editor_->field(columns.at(c).column);
        const bool amount = field && field->kind == ListFieldKind::Amount;
        const bool order = c == 0;
        // Amount columns are aligned right, the first column is centred, and the others are
        // aligned left.
        const Qt::Alignment alignment = (amount  ? Qt::AlignRight
                                         : order ? Qt::AlignCenter
                                                 : Qt::AlignLeft) |
                                        Qt::AlignVCenter;
        for (int row = 0; row < editor_->rowCount(); ++row) {
            auto* item = new QTableWidgetItem(editor_->cellText(row, columns.at(c).column));
            item->setTextAlignment(alignment);
            list_->setItem(row, c, item);
        }
    }
    // Each column as wide as its cells and its heading, a long heading wrapped at its words.
    const QFontMetrics metrics(list_->horizontalHeader()->font());
    contentWidths_.clear();
    for (int c = 0; c < columns.size(); ++c) {
        const QString& caption = columns.at(c).caption;
        int widest =
            std::max(kMinimumColumnWidth,
                     std::min(metrics.horizontalAdvance(caption), kWrappedHeadingWidth) + kColumnPadding);
        for (const QString& word : caption.split(u' '))
            widest = std::max(widest, metrics.horizontalAdvance(word) + kColumnPadding);
        const int cells = static_cast<const QAbstractItemView*>(list_)->sizeHintForColumn(c);
        contentWidths_.append(std::max(widest, cells + kColumnPadding));
    }
    fitColumnsToList();
    // Selecting the editor's current row emits currentCellChanged, which onListRowChanged ignores
    // because refreshing_ is on.
    if (editor_->currentIndex() >= 0)
        list_->setCurrentCell(editor_->currentIndex(), 0);
    // The list cannot be used while a row is being added or changed.
    list_->setEnabled(!editor_->isEditing());
}

// The columns keep the width of their contents; the widest text column takes what the list
// leaves over, so that a short list is not a strip of narrow columns. A list too narrow for
// the contents scrolls sideways rather than hiding a column.
void ListSheetWindow::fitColumnsToList() {
    // A resize can arrive before refreshList has measured the columns, or after their count
    // changed; nothing is fitted then.
    if (contentWidths_.size() != list_->columnCount())
        return;
    int used = 0;
    for (int width : std::as_const(contentWidths_))
        used += width;
    // Example: an 800-pixel viewport with columns using 600 gives 200 spare pixels, all added to
    // the widest text column; contents wider than the viewport give 0; with no text column (-1),
    // no column is stretched.
    const int spare = std::max(0, list_->viewport()->width() - used);
    const int stretched = widestTextColumn();
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->setColumnWidth(c, contentWidths_.at(c) + (c == stretched ? spare : 0));
    fitHeaderHeight();
}

// The list column of the text field that takes the longest text; -1 when the list has none.
int ListSheetWindow::widestTextColumn() const {
    const QList<ListColumn> columns = editor_->listColumns();
    int widest = -1;
    int longest = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const ListFieldDescription* field = editor_->field(columns.at(c).column);
        // The strict comparison keeps the first column when two fields share the longest
        // maxLength.
        if (field && field->kind == ListFieldKind::Text && field->maxLength > longest) {
            widest = c;
            longest = field->maxLength;
        }
    }
    return widest;
}

// The headings wrap at the words: the header is as tall as the tallest of them.
void ListSheetWindow::fitHeaderHeight() {
    QHeaderView* header = list_->horizontalHeader();
    const QFontMetrics metrics(header->font());
    int tallest = 0;
    for (int c = 0; c < list_->columnCount(); ++c) {
        const QString caption =
            list_->horizontalHeaderItem(c) ? list_->horizontalHeaderItem(c)->text() : QString();
        // Each heading is measured at its column's width, less half the padding as a margin.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, list_->columnWidth(c) - kColumnPadding / 2, 0),
                                                  Qt::AlignCenter | Qt::TextWordWrap, caption);
        tallest = std::max(tallest, bounds.height());
    }
    // The header is at least as tall as the tallest wrapped heading plus half the padding.
    header->setMinimumHeight(tallest + kColumnPadding / 2);
}

void ListSheetWindow::refreshFooter() {
    if (!footer_)
        return;
    const QList<ListColumn> columns = editor_->listColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const ListFieldDescription* field = editor_->field(columns.at(c).column);
        auto* item = new QTableWidgetItem(columnFooter(columns.at(c).column));
        const bool amount = field && field->kind == ListFieldKind::Amount;
        item->setTextAlignment((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        footer_->setItem(0, c, item);
        // The footer copies the list's widths on every refresh, not only when the list is resized.
        footer_->setColumnWidth(c, list_->columnWidth(c));
    }
}

void ListSheetWindow::refreshFields() {
    for (const ListFieldDescription& field : editor_->fields())
        refreshField(field);
}

void ListSheetWindow::refreshField(const ListFieldDescription& field) {
    QWidget* widget = fields_.value(field.column);
    if (!widget)
        return;
    const QString text = editor_->fieldText(field.column);
    const bool locked = editor_->isFieldLocked(field.column);
    // A derived label is always enabled; other fields are enabled as the editor says.
    const bool enabled = field.kind == ListFieldKind::Derived || editor_->isFieldEnabled(field.column);
    paintBackground(widget, editor_->fieldBackground(field.column));
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // A browsed number is shown in its display form, longer than what may be typed; a
        // masked field takes what its mask takes.
        const int longest = editor_->maxLength(field.column);
        if (!field.hasMask())
            line->setMaxLength(locked || longest <= 0 ? 32767 : longest);
        // Comparing the stored form of what is shown avoids calling setText, which would move the
        // cursor, when the value has not changed.
        if (field.stored(line->text()) != text)
            line->setText(field.display(text));
        line->setReadOnly(locked);
        line->setEnabled(enabled);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
        plain->setReadOnly(locked);
        plain->setEnabled(enabled);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        fillChoices(combo, editor_->choices(field.column));
        // findData gives -1 when no choice has the value, which leaves the combo with nothing
        // selected.
        combo->setCurrentIndex(combo->findData(text));
        combo->setEnabled(enabled && !locked);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        // A flag is checked only when its value is "1".
        check->setChecked(text == QLatin1String("1"));
        check->setEnabled(enabled && !locked);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

void ListSheetWindow::refreshButtons() {
    // While a row is edited, only Ok and Cancel are shown; otherwise Include, Change and Delete
    // are shown, each enabled as the editor allows.
    const bool editing = editor_->isEditing();
    for (QPushButton* pushButton : {include_, change_, delete_})
        pushButton->setVisible(!editing);
    ok_->setVisible(editing);
    cancel_->setVisible(editing);
    include_->setEnabled(editor_->canInclude());
    change_->setEnabled(editor_->canChange());
    delete_->setEnabled(editor_->canDelete());
}

void ListSheetWindow::applyFocus() {
    const ListFocus& focus = editor_->focus();
    QWidget* target = list_;
    if (focus.target == ListFocus::Target::IncludeButton)
        target = include_;
    else if (focus.target == ListFocus::Target::Field)
        target = fieldWidget(focus.field);
    // A target that is missing, disabled or hidden falls back to Ok while a row is edited, to the
    // list when it has rows, and to Include otherwise.
    if (!target || !target->isEnabled() || target->isHidden())
        target = editor_->isEditing()      ? static_cast<QWidget*>(ok_)
                 : editor_->rowCount() > 0 ? static_cast<QWidget*>(list_)
                                           : static_cast<QWidget*>(include_);
    target->setFocus(Qt::OtherFocusReason);
}

bool ListSheetWindow::commitText(const QString& column) {
    const ListFieldDescription* field = editor_->field(column);
    QWidget* widget = fieldWidget(column);
    // Returns true when there is nothing to commit: no such field, no row being edited, or a
    // widget that is not a text field.
    if (!field || !editor_->isEditing() ||
        !(qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
        return true;
    QString text = widgetText(field->column);
    // QPlainTextEdit has no length limit of its own, so its text is cut to the field's maxLength
    // before the comparison.
    if (field->maxLength > 0 && qobject_cast<QPlainTextEdit*>(widget))
        text.truncate(field->maxLength);
    if (text == editor_->fieldText(field->column))
        return true;
    if (editor_->setField(field->column, text)) {
        // An accepted text clears the mark of a refused row, so closing will try Ok again.
        pendingRowRefused_ = false;
        return true;
    }
    // An amount the field cannot read is told; any other refused text just goes back.
    if (std::optional<RowMessage> refusal = editor_->amountRefusal(field->column, text))
        deferRefusal(std::move(*refusal));
    // The refused field is shown again from the editor, with refreshing_ on so that the focus
    // events this causes are ignored.
    const bool wasRefreshing = std::exchange(refreshing_, true);
    refreshField(*field);
    refreshing_ = wasRefreshing;
    return false;
}

void ListSheetWindow::guardedRefreshing(const std::function<void()>& action) {
    // When guarded returns false, the whole window is refreshed from the editor.
    if (!guarded(action))
        refresh();
}

void ListSheetWindow::onInclude() {
    guardedRefreshing([this] {
        // A new action drops any refusal still waiting to be shown.
        deferredRefusal_.reset();
        pendingRowRefused_ = false;
        if (editor_->include())
            editStarted();
        refresh();
        applyFocus();
    });
}

void ListSheetWindow::onChange() {
    changeRow({});
}

void ListSheetWindow::changeRow(const QString& focusedColumn) {
    guardedRefreshing([this, &focusedColumn] {
        deferredRefusal_.reset();
        pendingRowRefused_ = false;
        // An empty column starts the change at the editor's own choice of field; a given column
        // starts it at that field.
        if (focusedColumn.isEmpty() ? editor_->change() : editor_->changeAtField(focusedColumn))
            editStarted();
        refresh();
        applyFocus();
    });
}

bool ListSheetWindow::focusField(const QString& column) {
    QWidget* widget = fieldWidget(column);
    if (!widget)
        return false;
    // Focusing a field while browsing starts a change of the current row, unless the database is
    // read-only.
    if (!editor_->isEditing() && !session().database().isReadOnly())
        changeRow(column);
    // If the field is still disabled or hidden after the change has started, it does not take the
    // focus.
    if (!widget->isEnabled() || !widget->isVisible())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

void ListSheetWindow::onDelete() {
    pendingRowRefused_ = false;
    // With no rows there is nothing to delete, and no question is asked.
    if (editor_->rowCount() == 0)
        return;
    const RowMessage question = ListSheetEditor::deleteQuestion();
    session().messages().setValidationEnabled(true);
    const Answer answer = showRowMessage(session().messages(), question, listEditModeText(ListEditMode::Grid),
                                         editor_->title());
    // The row is deleted only on Yes; the window refreshes whatever the answer.
    if (answer == Answer::Yes)
        guarded([this] { editor_->deleteCurrent(); });
    refresh();
    applyFocus();
}

void ListSheetWindow::onOk() {
    // The refusal of the field just left comes first; the row stays as it is.
    if (deferredRefusal_)
        return;
    pendingRowRefused_ = false;
    guardedRefreshing([this] {
        // The focused field is committed first. Only a refusal whose message is waiting stops Ok;
        // a text refused without a message still lets writePendingRow run.
        if (const QString field = focusedField(); !field.isEmpty() && !commitText(field) && deferredRefusal_)
            return;
        writePendingRow();
    });
}

void ListSheetWindow::onCancel() {
    guardedRefreshing([this] {
        deferredRefusal_.reset();
        pendingRowRefused_ = false;
        editor_->cancel();
        refresh();
        // Cancel ends the row, so the navigation that a message turned off is turned back on.
        enableNavigation();
        applyFocus();
    });
}

void ListSheetWindow::onListRowChanged(int row) {
    // Row changes during a refresh, while a row is being edited, or to no row (-1) are ignored.
    if (refreshing_ || editor_->isEditing() || row < 0)
        return;
    if (editor_->setCurrentIndex(row))
        refreshDetail();
}

void ListSheetWindow::onChoice(const QString& column) {
    pendingRowRefused_ = false;
    auto* combo = qobject_cast<QComboBox*>(fieldWidget(column));
    // A choice made while browsing changes nothing.
    if (!combo || !editor_->isEditing())
        return;
    guardedRefreshing([this, combo, column] {
        editor_->setField(column, combo->currentData().toString());
        refreshDetail();
    });
}

void ListSheetWindow::onFlag(const QString& column, bool checked) {
    pendingRowRefused_ = false;
    guardedRefreshing([this, column, checked] {
        editor_->setField(column, checked ? QStringLiteral("1") : QStringLiteral("0"));
        refreshDetail();
    });
}

void ListSheetWindow::fieldEntered(const QString& column) {
    if (!editor_->isEditing())
        return;
    // enterField may change the field, so only that field is redrawn, with refreshing_ on.
    editor_->enterField(column);
    if (const ListFieldDescription* field = editor_->field(column)) {
        refreshing_ = true;
        refreshField(*field);
        refreshing_ = false;
    }
}

// Leaving a field towards "&Cancelar" skips its check: the row is about to be discarded.
void ListSheetWindow::fieldLeft(const QString& column) {
    if (!editor_->isEditing() || QApplication::focusWidget() == cancel_)
        return;
    guardedRefreshing([this, column] {
        // A text refused with a message ends the leave here; the field's own leave checks run only
        // on an accepted text or a refusal without a message.
        if (!commitText(column) && deferredRefusal_) {
            refreshDetail();
            return;
        }
        // The refusal from leaveField is shown only after refreshDetail has redrawn the fields.
        std::optional<RowMessage> refusal = editor_->leaveField(column);
        refreshDetail();
        if (refusal)
            deferRefusal(std::move(*refusal));
    });
}

void ListSheetWindow::deferRefusal(RowMessage refusal) {
    deferredRefusal_ = std::move(refusal);
    // A zero timeout shows the message from the event loop, after the focus change that caused it
    // has finished, rather than inside a focus-out handler.
    QTimer::singleShot(0, this, &ListSheetWindow::showDeferredRefusal);
}

void ListSheetWindow::showDeferredRefusal() {
    if (!deferredRefusal_)
        return;
    // The refusal is cleared before it is shown, so a second timer or a re-entrant call finds
    // nothing to show.
    const RowMessage refusal = *std::exchange(deferredRefusal_, std::nullopt);
    // A refusal is dropped when its row was finished or its window was hidden in the meantime.
    if (!editor_->isEditing() || !isVisible())
        return;
    showMessage(refusal, modeText());
    applyFocus();
}

void ListSheetWindow::showMessage(const RowMessage& message, const QString& modeText) {
    // The sheets' checks show their messages while the sheet is edited.
    session().messages().setValidationEnabled(true);
    showRowMessage(session().messages(), message, modeText, editor_->title());
}

bool ListSheetWindow::writePendingRow() {
    // The mode before ok() is kept, because a row that is not written is named by the mode it was
    // typed in, while a written row takes the new mode.
    const QString modeBefore = modeText();
    ListOkOutcome outcome;
    // A failure that runRetrying could not get past leaves the row in the detail area, and the
    // method returns false.
    if (!session().errors().runRetrying([&] { outcome = editor_->ok(); })) {
        // The row stays in the detail area as typed.
        refresh();
        applyFocus();
        return false;
    }
    refresh();
    if (outcome.message)
        showMessage(*outcome.message, outcome.written ? modeText() : modeBefore);
    if (outcome.written)
        enableNavigation();
    else
        pendingRowRefused_ = true;
    applyFocus();
    return true;
}

// A message shown while a row was edited left the navigation off; the row is done with now.
void ListSheetWindow::enableNavigation() {
    // Only a window that is an EditingHost has navigation to turn back on.
    if (auto* host = dynamic_cast<EditingHost*>(window()))
        host->setNavigationEnabled(true);
}

bool ListSheetWindow::Atualiza_Campos() {
    deferredRefusal_.reset();
    // There is nothing to write when no row is being edited or the pending edit was given up.
    if (!editor_->isEditing() || isPendingEditDiscarded())
        return true;
    bool written = false;
    guardedRefreshing([&] {
        if (const QString field = focusedField();
            !field.isEmpty() && !commitText(field) && deferredRefusal_) {
            // The row is refused as its checks refuse it: told now, kept in the detail area.
            showMessage(*std::exchange(deferredRefusal_, std::nullopt), modeText());
            pendingRowRefused_ = true;
            applyFocus();
            // A refusal shown here still makes the method return true, with the row marked as
            // refused and kept in the detail area.
            written = true;
            return;
        }
        written = writePendingRow();
    });
    return written;
}

bool ListSheetWindow::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the list viewport refits the columns; the event then goes on through the rest of
    // the filter.
    if (list_ && watched == list_->viewport() && event->type() == QEvent::Resize)
        fitColumnsToList();
    if (event->type() == QEvent::ShortcutOverride &&
        isMenuShortcut(watched, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    const QString column = columnOf(watched);
    // The list, and any other watched object without a column, goes to the base filter.
    if (column.isEmpty())
        return SheetWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus events caused by a refresh, a popup or window activation are not the user entering
        // or leaving a field.
        if (!refreshing_ && isFocusChangeOfTheUser(event))
            fieldEntered(column);
        break;
    case QEvent::FocusOut:
        if (!refreshing_ && isFocusChangeOfTheUser(event))
            fieldLeft(column);
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key; returning false lets the widget handle it.
        return filterFieldKey(column, watched, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return false;
}

// Enter moves to the next field; F2 to F12 and Shift+Insert do nothing; a typed character
// goes through the field's key filter, which may refuse it or put another in its place.
bool ListSheetWindow::filterFieldKey(const QString& column, QObject* watched, QKeyEvent* event) {
    const int key = event->key();
    // These keys are swallowed in every field.
    if ((key >= Qt::Key_F2 && key <= Qt::Key_F12) ||
        (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)))
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on as Tab would.
        focusNextChild();
        return true;
    }
    if (qobject_cast<QCheckBox*>(watched))
        return key == Qt::Key_Delete;
    auto* line = qobject_cast<QLineEdit*>(watched);
    auto* plain = qobject_cast<QPlainTextEdit*>(watched);
    // Keys with Ctrl or Alt, and fields that are not text fields, keep their own handling.
    if ((!line && !plain) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString typed = event->text();
    // Keys without exactly one character, Delete, and control characters other than Backspace go
    // to the widget unfiltered.
    if (typed.size() != 1 || key == Qt::Key_Delete ||
        (typed.at(0).unicode() < u' ' && key != Qt::Key_Backspace))
        return false;
    QString current = widgetText(column);
    int cursor = -1;
    // When the stored form equals the shown text, the cursor position holds in it too; the
    // selection is removed so the filter sees the text the key would change.
    if (line && current == line->text()) {
        // A field that holds its text as shown: the key goes where the cursor stands.
        cursor = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        current.remove(cursor, line->selectedText().size());
    } else {
        // Otherwise the cursor stays at -1, and the first occurrence of the selected text, in
        // stored form for a masked field, is removed.
        const QString selected =
            line ? storedForm(column, line->selectedText()) : plain->textCursor().selectedText();
        if (!selected.isEmpty())
            current.remove(current.indexOf(selected), selected.size());
    }
    const QChar accepted = editor_->filterKey(column, current, typed.at(0), cursor);
    // A null character from the filter refuses the key, which is then swallowed.
    if (accepted.isNull())
        return true;
    const int longest = editor_->maxLength(column);
    // A plain text field at its maxLength swallows typed characters, but Backspace still passes.
    if (plain && longest > 0 && key != Qt::Key_Backspace && current.size() >= longest)
        return true;
    // An accepted key equal to the typed one is left for the widget to insert itself.
    if (accepted == typed.at(0))
        return false;
    // A replacement character is inserted in place of the typed one.
    if (line)
        line->insert(QString(accepted));
    else
        plain->insertPlainText(QString(accepted));
    return true;
}

QString ListSheetWindow::widgetText(const QString& column) const {
    QWidget* widget = fieldWidget(column);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return storedForm(column, line->text());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return editor_->fieldText(column);
}

// The sheet receives a masked field's digits, never the mask's literals.
QString ListSheetWindow::storedForm(const QString& column, const QString& shown) const {
    // For a column the editor does not know, the shown text is returned as it is.
    const ListFieldDescription* field = editor_->field(column);
    return field ? field->stored(shown) : shown;
}

QString ListSheetWindow::focusedField() const {
    // Walking up from the focus widget finds the field even when the focus sits in a child of the
    // field widget; the walk stops at this window.
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        const QString column = columnOf(widget);
        if (!column.isEmpty())
            return column;
    }
    return {};
}

QString ListSheetWindow::columnOf(QObject* widget) const {
    return widget ? widget->property(kColumnProperty).toString() : QString();
}

void ListSheetWindow::focusInEvent(QFocusEvent* event) {
    SheetWindow::focusInEvent(event);
    // Focus coming back from a closed popup is left where it is; focus for any other reason goes
    // where the editor wants it.
    if (event->reason() != Qt::PopupFocusReason)
        applyFocus();
}

// A row still being added or changed goes through "&Ok" as the window closes, unless its
// refusal was shown already or the user gave it up; a refused row is then discarded with the
// window.
void ListSheetWindow::closeEvent(QCloseEvent* event) {
    // A refusal not yet shown is dropped, since the close now decides what happens to the row.
    deferredRefusal_.reset();
    if (editor_->isEditing()) {
        // A row already refused is not sent through Ok again; Atualiza_Campos itself skips a
        // pending edit that was given up.
        if (!pendingRowRefused_)
            Atualiza_Campos();
        enableNavigation();
    }
    SheetWindow::closeEvent(event);
}

} // namespace vora
