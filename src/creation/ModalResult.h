// The results the new-directory dialog closes with: its layout gives them to
// its buttons, the commands read them from ShowModal.
#pragma once

namespace creation {

enum ModalResult : int { mrOk = 1, mrCancel = 2 };

} // namespace creation
