#pragma once

#include <QString>

namespace vora {

class Session;

// Puts an automatic copy back in place of the database, in this order: the copy is found by its
// exact listed name and checked whole (the store's integrity check, and the version of this
// program); a copy of the database as it is now is taken; the database is closed, the copy is
// written beside it and checked again, and takes its place in one rename; the database is
// opened again, with no declaration open. The data folder's lock is held throughout. Whatever
// refuses or fails is told through the session's messages, and the database stays as it was;
// false then.
bool restoreAutomaticCopy(Session& session, const QString& name);

} // namespace vora
