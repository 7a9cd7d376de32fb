#include "shell/DefaultButtons.h"

#include <QPushButton>

namespace vora {

void enableOkWhile(bool somethingChosen, QPushButton* ok, QPushButton* cancel) {
    ok->setEnabled(somethingChosen);
    ok->setDefault(somethingChosen);
    ok->setAutoDefault(somethingChosen);
    cancel->setDefault(!somethingChosen);
}

} // namespace vora
