#include "sheets/ListSheetEditor.h"

#include "shell/KeyFilter.h"
#include "store/Database.h"
#include "store/SheetTables.h"

#include <algorithm>

namespace vora {

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kDelete = 127;

bool isDigit(QChar character) {
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool passesDomain(const QString& text, const QString& domain) {
    for (QChar character : text) {
        if (filterTypedCharacter(character, domain, false, false) != character)
            return false;
    }
    return true;
}

// The text an amount field holds for a value it takes: the amount with two decimals, no grouping.
QString heldAmount(const ListFieldDescription& definition, const QString& text) {
    const TypedAmount::Field field = definition.amountField();
    return TypedAmount::heldText(TypedAmount::read(text, field).value_or(Amount()), field);
}

const QString kFreeText = QStringLiteral("2");
const QString kAlphanumeric = QStringLiteral("3");

} // namespace

ListSheetEditor::ListSheetEditor(const Database& database, const ListSheetContext& context, QString sheetCode,
                                 QString orderColumn, QString orderBy, QList<ListFieldDescription> fields)
    : database_(database)
    , context_(context)
    , sheetCode_(std::move(sheetCode))
    , store_(database, SheetTables::tableOf(sheetCode_), std::move(orderColumn), std::move(orderBy), fields)
    , fields_(std::move(fields)) {}

QString ListSheetEditor::title() const {
    return database_
        .scalar(QStringLiteral("SELECT No_Descricao FROM DIC_FICHAS WHERE Nu_Ficha = ?"), {sheetCode_})
        .toString()
        .trimmed();
}

const ListFieldDescription* ListSheetEditor::field(const QString& column) const {
    for (const ListFieldDescription& definition : fields_) {
        if (definition.column.compare(column, Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}

void ListSheetEditor::open() {
    reload();
    browse(rows_.isEmpty() ? -1 : 0);
}

void ListSheetEditor::renumber() {
    {
        Transaction transaction(database_);
        store_.renumber(context_.declarationKey);
        transaction.commit();
    }
    reload();
    if (current_ >= rows_.size())
        current_ = int(rows_.size()) - 1;
}

bool ListSheetEditor::setCurrentIndex(int index) {
    if (isEditing() || index < 0 || index >= rows_.size())
        return false;
    current_ = index;
    return true;
}

int ListSheetEditor::indexOfOrder(int order) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).order == order)
            return i;
    }
    return -1;
}

QString ListSheetEditor::cellText(int index, const QString& column) const {
    if (index < 0 || index >= rows_.size())
        return {};
    const ListRow& row = rows_.at(index);
    if (column.compare(orderColumn(), Qt::CaseInsensitive) == 0)
        return QString::number(row.order);
    const ListFieldDescription* definition = field(column);
    return definition ? cellTextOf(row, definition->column) : QString();
}

QVariantMap ListSheetEditor::canonicalRow(int index) const {
    QVariantMap values;
    if (index < 0 || index >= rows_.size())
        return values;
    const ListRow& row = rows_.at(index);
    values.insert(orderColumn(), row.order);
    for (const ListFieldDescription& definition : fields_) {
        QString text = row.value(definition.column);
        if (definition.kind == ListFieldKind::Amount)
            text = amountOf(text).toString(2, false).replace(QLatin1Char(','), QLatin1Char('.'));
        values.insert(definition.column, text);
    }
    return values;
}

bool ListSheetEditor::canInclude() const {
    return !isEditing() && rows_.size() < MaxRows;
}

bool ListSheetEditor::canChange() const {
    return !isEditing() && current_ >= 0;
}

bool ListSheetEditor::canDelete() const {
    return canChange();
}

QString ListSheetEditor::fieldText(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    if (!definition)
        return {};
    if (isEditing())
        return pending_.value(definition->column);
    if (current_ < 0)
        return {};
    return browsedFieldText(rows_.at(current_), definition->column);
}

bool ListSheetEditor::isFieldEnabled(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    return definition && definition->isTyped() && isFieldEnabledNow(definition->column);
}

bool ListSheetEditor::isFieldLocked(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    return !definition || !definition->isTyped() || !isEditing();
}

QColor ListSheetEditor::fieldBackground(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    return definition ? colours_.value(definition->column, greyFieldColour()) : greyFieldColour();
}

QList<ListChoice> ListSheetEditor::choices(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    return definition && definition->kind == ListFieldKind::Choice ? choicesOf(definition->column)
                                                                   : QList<ListChoice>();
}

int ListSheetEditor::maxLength(const QString& column) const {
    const ListFieldDescription* definition = field(column);
    if (!definition)
        return 0;
    if (definition->kind == ListFieldKind::ProcessNumber)
        return processNumberMaxLength(processKindOf(shownRow()));
    // An amount's length varies with its grouping points; its reading limits its digits.
    if (definition->kind == ListFieldKind::Amount)
        return 0;
    return definition->maxLength;
}

QChar ListSheetEditor::filterKey(const QString& column, const QString& currentText, QChar typed,
                                 int cursor) const {
    const ListFieldDescription* definition = field(column);
    if (!definition || !definition->isTyped())
        return {};
    if (typed.unicode() == kBackspace)
        return typed;
    if (typed.unicode() < u' ' || typed.unicode() == kDelete)
        return {};
    switch (definition->kind) {
    case ListFieldKind::Digits:
        return isDigit(typed) ? typed : QChar();
    case ListFieldKind::Amount: {
        // Digits, "," and "." while the text can still become an amount the field takes; a "."
        // stays as typed, for the reading to tell a group from the decimals. The minus key is
        // ignored.
        if (!isDigit(typed) && typed != QLatin1Char(',') && typed != QLatin1Char('.'))
            return {};
        QString withKey = currentText;
        withKey.insert(cursor < 0 ? currentText.size() : std::min<qsizetype>(cursor, currentText.size()),
                       typed);
        return TypedAmount::canBecome(withKey, definition->amountField()) ? typed : QChar();
    }
    case ListFieldKind::ProcessNumber:
        if (processKindOf(shownRow()) != ProcessKind::Judicial)
            return isDigit(typed) ? typed : QChar();
        return filterTypedCharacter(typed, kAlphanumeric, false, false);
    case ListFieldKind::Flag:
        return {};
    default:
        return filterTypedCharacter(typed, kFreeText, false, false);
    }
}

bool ListSheetEditor::acceptsValue(const QString& column, const QString& text) const {
    const ListFieldDescription* definition = field(column);
    if (!definition || !definition->isTyped())
        return false;
    switch (definition->kind) {
    case ListFieldKind::Digits:
        return text.isEmpty() || isDigitsOnly(text);
    case ListFieldKind::Amount: {
        const std::optional<Amount> amount = TypedAmount::read(text, definition->amountField());
        return amount && !amount->isNegative();
    }
    case ListFieldKind::ProcessNumber:
        if (processKindOf(shownRow()) != ProcessKind::Judicial)
            return text.isEmpty() || isDigitsOnly(text);
        return passesDomain(text, kAlphanumeric);
    case ListFieldKind::Choice:
        if (text.isEmpty())
            return true;
        for (const ListChoice& choice : choicesOf(definition->column)) {
            if (choice.code == text)
                return true;
        }
        return false;
    case ListFieldKind::Flag:
        return text == QLatin1String("0") || text == QLatin1String("1");
    default:
        return (definition->maxLength == 0 || text.size() <= definition->maxLength) &&
               passesDomain(text, kFreeText);
    }
}

bool ListSheetEditor::include() {
    if (!canInclude())
        return false;
    currentBeforeEdit_ = current_;
    mode_ = ListEditMode::Incluir;
    pending_ = ListRow();
    for (const ListFieldDescription& definition : fields_)
        pending_.setValue(definition.column,
                          definition.kind == ListFieldKind::Amount ? QStringLiteral("0,00") : QString());
    fillNewRow(pending_);
    rowAtStart_ = pending_;
    valuesOnEntering_ = pending_.values;
    rowStarted();
    focus_ = focusOnStart();
    applyFieldColours();
    return true;
}

bool ListSheetEditor::change() {
    if (!canChange())
        return false;
    currentBeforeEdit_ = current_;
    mode_ = ListEditMode::Alterar;
    pending_ = rows_.at(current_);
    rowAtStart_ = pending_;
    valuesOnEntering_ = pending_.values;
    rowStarted();
    focus_ = focusOnStart();
    applyFieldColours();
    return true;
}

bool ListSheetEditor::changeAtField(const QString& column) {
    if (!change())
        return false;
    if (isFieldEnabled(column))
        focus_ = ListFocus::onField(field(column)->column);
    return true;
}

bool ListSheetEditor::setField(const QString& column, const QString& text) {
    if (!isEditing() || !isFieldEnabled(column) || !acceptsValue(column, text))
        return false;
    const ListFieldDescription& definition = *field(column);
    const QString& name = definition.column;
    const QString held = definition.kind == ListFieldKind::Amount ? heldAmount(definition, text) : text;
    if (pending_.value(name) == held)
        return true;
    pending_.setValue(name, held);
    fieldChanged(name);
    applyFieldColours();
    return true;
}

std::optional<RowMessage> ListSheetEditor::amountRefusal(const QString& column, const QString& text) {
    const ListFieldDescription* definition = field(column);
    if (!definition || definition->kind != ListFieldKind::Amount || acceptsValue(column, text))
        return std::nullopt;
    focus_ = ListFocus::onField(definition->column);
    return RowMessage::error(TypedAmount::RefusalMessage, definition->column);
}

void ListSheetEditor::enterField(const QString& column) {
    const ListFieldDescription* definition = field(column);
    if (!isEditing() || !definition)
        return;
    valuesOnEntering_.insert(definition->column, pending_.value(definition->column));
    fieldEntered(definition->column);
}

std::optional<RowMessage> ListSheetEditor::leaveField(const QString& column) {
    const ListFieldDescription* definition = field(column);
    if (!isEditing() || !definition)
        return std::nullopt;
    std::optional<RowMessage> refusal = checkLeavingField(definition->column);
    if (refusal)
        focus_ = ListFocus::onField(definition->column);
    applyFieldColours();
    return refusal;
}

ListOkOutcome ListSheetEditor::ok() {
    if (!isEditing())
        return {};
    if (std::optional<RowMessage> refusal = checkRow()) {
        focus_ = ListFocus::onField(refusal->field);
        applyFieldColours();
        return {false, refusal};
    }
    ListOkOutcome outcome{true, noticeOnWriting()};
    ListRow row = pending_;
    completeRowForWriting(row);
    const bool adding = mode_ == ListEditMode::Incluir;
    const int key = context_.declarationKey;
    qint64 sequence = row.sequence;
    writeAndReload([&] {
        if (adding) {
            row.order = int(rows_.size()) + 1;
            sequence = store_.insert(key, row);
        } else {
            store_.update(key, row);
        }
    });
    browse(adding && cursorOnLastRowAfterAdding() ? int(rows_.size()) - 1 : indexOfSequence(sequence));
    return outcome;
}

void ListSheetEditor::cancel() {
    if (!isEditing())
        return;
    browse(currentBeforeEdit_ < rows_.size() ? currentBeforeEdit_ : int(rows_.size()) - 1);
}

RowMessage ListSheetEditor::deleteQuestion() {
    RowMessage question;
    question.code = QStringLiteral("001160");
    question.style = MessageStyle{Buttons::YesNo, Icon::Question};
    return question;
}

bool ListSheetEditor::deleteCurrent() {
    if (isEditing())
        browse(currentBeforeEdit_);
    if (current_ < 0 || current_ >= rows_.size())
        return false;
    const int deleted = current_;
    writeAndReload([&] { store_.remove(context_.declarationKey, rows_.at(deleted).sequence); });
    // The previous row, the first when the first was deleted, the last when past the end.
    browse(rows_.isEmpty() ? -1 : std::clamp(deleted - 1, 0, int(rows_.size()) - 1));
    return true;
}

void ListSheetEditor::fillNewRow(ListRow&) const {}

void ListSheetEditor::fieldChanged(const QString&) {}

void ListSheetEditor::fieldEntered(const QString&) {}

std::optional<RowMessage> ListSheetEditor::checkLeavingField(const QString&) {
    return std::nullopt;
}

void ListSheetEditor::completeRowForWriting(ListRow&) const {}

ListFocus ListSheetEditor::focusOnStart() const {
    for (const ListFieldDescription& definition : fields_) {
        if (definition.isTyped())
            return ListFocus::onField(definition.column);
    }
    return ListFocus::list();
}

bool ListSheetEditor::isFieldEnabledNow(const QString&) const {
    return true;
}

QString ListSheetEditor::browsedFieldText(const ListRow& row, const QString& column) const {
    const ListFieldDescription* definition = field(column);
    if (definition && definition->kind == ListFieldKind::Amount)
        return amountOf(row.value(column)).toString(2, true);
    return row.value(column);
}

QString ListSheetEditor::cellTextOf(const ListRow& row, const QString& column) const {
    return browsedFieldText(row, column);
}

QList<ListChoice> ListSheetEditor::choicesOf(const QString&) const {
    return {};
}

ProcessKind ListSheetEditor::processKindOf(const ListRow&) const {
    return ProcessKind::Judicial;
}

void ListSheetEditor::applyFieldColours() {
    Cor_Campos(15, ColourChoice::ByMode);
}

void ListSheetEditor::Cor_Campos(int selector, ColourChoice choice) {
    const FieldGroup group = fieldGroup(selector);
    for (const ListFieldDescription& definition : fields_) {
        if (!definition.isTyped())
            colours_.insert(definition.column, greyFieldColour());
        else if (group.takesChosenColour(definition.tag))
            colours_.insert(definition.column, fieldColour(choice, modeText()));
        else if (group.staysGrey(definition.tag))
            colours_.insert(definition.column, greyFieldColour());
    }
}

const ListRow& ListSheetEditor::shownRow() const {
    static const ListRow kNoRow;
    if (isEditing())
        return pending_;
    return current_ >= 0 && current_ < rows_.size() ? rows_.at(current_) : kNoRow;
}

QString ListSheetEditor::valueOnEntering(const QString& column) const {
    return valuesOnEntering_.value(column);
}

Amount ListSheetEditor::amountOf(const QString& text) {
    const std::optional<Amount> parsed = Amount::parse(text);
    if (!parsed)
        return Amount();
    return parsed->roundedHalfAwayFromZero(2).value_or(*parsed);
}

void ListSheetEditor::reload() {
    setRows(store_.load(context_.declarationKey));
}

// The rows are read back before the commit: a read that fails leaves nothing written and the
// editor as it was, so the same step can simply be repeated.
void ListSheetEditor::writeAndReload(const std::function<void()>& write) {
    const int key = context_.declarationKey;
    Transaction transaction(database_);
    write();
    store_.renumber(key);
    QList<ListRow> stored = store_.load(key);
    transaction.commit();
    setRows(std::move(stored));
}

void ListSheetEditor::setRows(QList<ListRow> rows) {
    rows_ = std::move(rows);
    for (int i = 0; i < rows_.size(); ++i)
        rows_[i].order = i + 1;
}

void ListSheetEditor::browse(int currentIndex) {
    mode_ = ListEditMode::Grid;
    pending_ = ListRow();
    rowAtStart_ = ListRow();
    valuesOnEntering_.clear();
    current_ = currentIndex >= 0 && currentIndex < rows_.size() ? currentIndex : (rows_.isEmpty() ? -1 : 0);
    focus_ = browsingFocus();
    browsingStarted();
    applyFieldColours();
}

int ListSheetEditor::indexOfSequence(qint64 sequence) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).sequence == sequence)
            return i;
    }
    return -1;
}

ListFocus ListSheetEditor::browsingFocus() const {
    return rows_.isEmpty() ? ListFocus::includeButton() : ListFocus::list();
}

} // namespace vora
