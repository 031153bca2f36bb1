// Pieces of the terminal layer, shared between its source files only.
#pragma once
#include <array>
#include <optional>

#include "platform/key_bindings.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace platform {

// Shows the screen buffer with ncursesw: CP437 as Unicode, the PC's
// attribute bytes as colours.
class TerminalDisplay final : public Display {
 public:
  TerminalDisplay();
  void Present(const ScreenBuffer& screen, const CursorState& cursor) override;
  void Invalidate() override;
  void Beep() override;
  // Draws everything again for the terminal's present size (after a
  // resize or Ctrl-L); a terminal below 80x25 gets a note instead.
  void Repaint();
  // True while the terminal is below 80x25 and shows a note instead.
  bool TooSmall() const { return too_small_; }

 private:
  enum class ColourMode { SIXTEEN, EIGHT_BOLD, MONO };
  void DrawCell(int row, int col, const Cell& cell);
  void ShowTooSmall(int rows, int cols);

  ColourMode mode_;
  ScreenBuffer shown_;
  bool shown_valid_ = false;
  CursorState shown_cursor_;
  bool cursor_valid_ = false;
  bool too_small_ = false;
};

// Reads keys with wget_wch and maps them through the binding table.
class TerminalKeySource final : public KeySource {
 public:
  TerminalKeySource(TerminalDisplay& display, ExtendedKeyCodes extended, int input_fd);
  std::optional<Key> ReadKey(int timeout_ms) override;
  bool KeyWaiting() override;
  void DiscardTypeAhead() override;

 private:
  struct RawKey {
    int code;
    bool function_key;
  };
  std::optional<RawKey> ReadRaw(int timeout_ms);
  std::optional<Key> Decode(int timeout_ms);
  std::optional<Key> DecodeAfterEscape();
  void CheckInputLost();

  TerminalDisplay& display_;
  ExtendedKeyCodes extended_;
  int input_fd_;
  std::optional<RawKey> pending_;  // read after an Esc, not part of it
  std::optional<Key> ready_;       // decoded by KeyWaiting
};

// Restore on fatal signals: only async-signal-safe calls, so the bytes to
// send are worked out beforehand. SaveTerminalMode runs before curses
// changes the modes; InstallSignalRestore once curses is up.
void SaveTerminalMode(int tty_fd);
void InstallSignalRestore();
void RemoveSignalRestore();

}  // namespace platform
