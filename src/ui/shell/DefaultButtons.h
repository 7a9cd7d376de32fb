#pragma once

class QPushButton;

namespace vora {

// Ok is enabled, and the button Enter presses, only while there is something to act on;
// otherwise Enter presses Cancelar.
void enableOkWhile(bool somethingChosen, QPushButton* ok, QPushButton* cancel);

} // namespace vora
