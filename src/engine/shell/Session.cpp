#include "shell/Session.h"

namespace vora {

Session::Session(const DataFolder& folder, Prompter& prompter)
    : folder_(folder)
    , lock_(folder.lockPath())
    , prompter_(prompter)
    , messages_(database_, prompter)
    , errors_(messages_, FailureLog(folder.logPath()))
    , dictionary_(database_) {}

} // namespace vora
