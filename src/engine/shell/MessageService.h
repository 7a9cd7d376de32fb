#pragma once

#include "shell/Prompter.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vora {

class Database;
class EditingHost;

// Who started what is running: a menu command or the editing of a sheet.
enum class ActionOrigin { Menu, Edicao };

// What a message gave back: the button pressed (Answer::None when nothing was shown) and the
// finished text, which is the whole result in mode "VP".
struct MessageResult {
    Answer answer = Answer::None;
    QString text;
};

// Shows the coded messages of CB_MENSAGENS and holds the run state every window shares: the
// action origin, the message-on-screen flag, the validation flag, the error context and the
// operation title.
class MessageService {
public:
    MessageService(const Database& database, Prompter& prompter);

    static QString title();
    // "VORA 2005", or "<suffix> VORA 2005".
    static QString titled(const QString& suffix);
    // The text a code without a row in the message table shows.
    static QString missingText(const QString& code);
    // "#1" to "#4" replaced by the given arguments in increasing order (every occurrence; a
    // placeholder without argument stays), then every "##" turned into a line break.
    static QString fillPlaceholders(const QString& text, const QStringList& arguments);

    // The text of a message code, or the "not available" text naming the code.
    QString Texto_Mensagem(const QString& code) const;

    // Mode "VP" gives back the finished text and shows nothing. While a sheet is edited the
    // navigation is switched off around the message, the message is shown only when the
    // validation flag is up, and the navigation comes back unless a mode other than "GRID" is
    // given (the list sheets keep it off while a row is added or changed). The title is
    // "VORA 2005", or "<suffix> VORA 2005" when a suffix is given (the list sheets' title).
    MessageResult Mensagem(const QString& code, MessageStyle style, const QStringList& arguments = {},
                           const QString& mode = {}, const QString& titleSuffix = {});

    // A failure, or the question that follows one: shown whatever is under way, also while a
    // sheet is edited with the validation flag down (a save that failed is never silenced).
    // While a sheet is edited the navigation is switched off around it as for any message.
    MessageResult showFailure(const QString& code, MessageStyle style, const QString& titleSuffix = {});

    // A literal text while a sheet is edited; shown only when the action origin is "Edicao"
    // and the validation flag is up. The title is "<suffix> VORA 2005" when a suffix is given.
    Answer Mensagem_Edicao(const QString& text, MessageStyle style, const QString& titleSuffix = {});

    // A literal text in a box of its own title (the generic error box, "Parâmetro Inválido").
    Answer showText(const QString& text, MessageStyle style, const QString& boxTitle = title());

    ActionOrigin actionOrigin() const { return origin_; }
    void setActionOrigin(ActionOrigin origin) { origin_ = origin; }

    bool isMessageOnScreen() const { return messageOnScreen_; }

    bool isValidationEnabled() const { return validation_; }
    void setValidationEnabled(bool enabled) { validation_ = enabled; }

    const QString& errorContext() const { return errorContext_; }
    void setErrorContext(const QString& context) { errorContext_ = context; }

    const QString& operationTitle() const { return operationTitle_; }
    void setOperationTitle(const QString& operationTitle) { operationTitle_ = operationTitle; }

    // The main window while it exists; without one the editing path leaves navigation alone.
    void setEditingHost(EditingHost* host) { host_ = host; }

private:
    Answer ask(const QString& code, const QString& text, MessageStyle style, const QString& boxTitle);
    void disableNavigation();
    void restoreNavigation();

    const Database& database_;
    Prompter& prompter_;
    EditingHost* host_ = nullptr;
    mutable QHash<QString, QString> texts_;

    ActionOrigin origin_ = ActionOrigin::Menu;
    bool messageOnScreen_ = false;
    bool validation_ = false;
    QString errorContext_;
    QString operationTitle_;
};

} // namespace vora
