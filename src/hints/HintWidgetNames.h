#pragma once
// Names of the hint dialogs' buttons that code outside the scene content finds by name (the
// self-playing input presses them).

namespace sumcross {

inline constexpr const char* HINT_CONFIRM_BUTTON = "HintConfirmButton";
inline constexpr const char* HINT_RETRY_BUTTON = "HintRetryButton";

}  // namespace sumcross
