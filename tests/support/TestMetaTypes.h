#pragma once

#include "shell/CommandEnabling.h"
#include "shell/Prompter.h"
#include "store/NewDeclarationFields.h"

#include <QMetaType>

// The program's types that the tests' data tables carry, declared once for all the tests
// of a folder, which are compiled together.
Q_DECLARE_METATYPE(vora::Answer)
Q_DECLARE_METATYPE(vora::MainCommand)
Q_DECLARE_METATYPE(vora::NewDeclarationFields)
