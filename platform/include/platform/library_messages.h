// The screen library's own numbers: its texts in the library message file
// (0x8000 up) and the classes of its error file. Each is named here once,
// with the placeholders its callers fill, and the tables below list them
// all, so that the supplied files can be checked against exactly what the
// code asks for.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// Library numbers lie above 0x7FFF; the message routines take them as the
// 16-bit words they are stored in.
constexpr int16_t LibraryNumber(uint16_t number) { return static_cast<int16_t>(number); }

// Name, number, placeholders ("sd" for "%s ... %d").
#define WQ_LIBRARY_MESSAGES(X)                                                  \
  /* The error window */                                                        \
  X(LIB_MESSAGE_LABEL, 0x8001, "")                                              \
  X(LIB_LIBRARY_ERROR, 0x8002, "") /* the message of a class without its own */ \
  X(LIB_CLASS_LABEL, 0x8003, "")                                                \
  X(LIB_ERROR_TITLE, 0x8004, "")                                                \
  X(LIB_SEVERITY_LABEL, 0x8006, "")                                             \
  X(LIB_SEVERITY_WARNING, 0x8007, "")                                           \
  X(LIB_SEVERITY_ERROR, 0x8008, "")                                             \
  X(LIB_CLASS_LINE, 0x810F, "sd") /* class name, code */                        \
  X(LIB_UNDEFINED_CLASS, 0x8071, "")                                            \
  X(LIB_CLASS_NOT_DEFINED, 0x8072, "")                                          \
  /* Start-up of the screen */                                                  \
  X(LIB_DRIVER_NOT_OPENED, 0x800A, "s") /* driver file name */                  \
  X(LIB_DRIVER_READ_ERROR, 0x806D, "s")                                         \
  X(LIB_DRIVER_WRONG_VERSION, 0x806E, "s")                                      \
  X(LIB_ERROR_FILE_MISSING, 0x800F, "s") /* error file name */                  \
  X(LIB_ERROR_WINDOW_FAILED, 0x8010, "s")                                       \
  /* Boxes */                                                                   \
  X(LIB_WAIT, 0x800D, "")                                                       \
  X(LIB_YES, 0x8011, "")                                                        \
  X(LIB_NO, 0x8012, "")                                                         \
  X(LIB_EXIT_QUESTION, 0x8013, "s") /* the program's question */                \
  X(LIB_CONTINUE, 0x801B, "")                                                   \
  /* The message file */                                                        \
  X(LIB_NO_SUCH_SLOT, 0x8058, "d")                                              \
  X(LIB_NO_MESSAGE_NUMBER, 0x806F, "")                                          \
  X(LIB_MESSAGE_MISSING, 0x8070, "")                                            \
  /* Help */                                                                    \
  X(LIB_HELP_FILE_MISSING, 0x805B, "s")                                         \
  X(LIB_HELP_FILE_READ_ERROR, 0x805C, "s")                                      \
  X(LIB_HELP_FILE_WRONG_VERSION, 0x805D, "s")                                   \
  X(LIB_NO_HELP, 0x805E, "")                                                    \
  X(LIB_FIRST_PAGE, 0x8061, "")                                                 \
  X(LIB_LAST_PAGE, 0x8062, "")                                                  \
  X(LIB_WRONG_KEY, 0x8063, "")                                                  \
  X(LIB_KEYS_HEADING, 0x80B2, "")                                               \
  X(LIB_KEYS_LIST_HELP, 0x80B3, "")                                             \
  X(LIB_HELP_STACK_FULL, 0x80BB, "d") /* topic */                               \
  X(LIB_HELP_STACK_EMPTY, 0x80BC, "")                                           \
  X(LIB_NO_SUCH_TOPIC, 0x80BD, "dd") /* topic, topics in the file */            \
  /* Required fields */                                                         \
  X(LIB_ONE_REQUIRED, 0x8186, "")                                               \
  X(LIB_SEVERAL_REQUIRED, 0x8187, "d") /* count */                              \
  X(LIB_FILL_ONE, 0x8188, "")                                                   \
  X(LIB_FILL_SEVERAL, 0x8189, "")                                               \
  X(LIB_LEAVE_ANYWAY, 0x818A, "")                                               \
  /* The range error box */                                                     \
  X(LIB_OR, 0x8190, "")                                                         \
  X(LIB_TO, 0x8191, "")                                                         \
  X(LIB_NOT_ALLOWED, 0x8192, "s") /* the value */                               \
  X(LIB_EDIT_AGAIN, 0x8193, "")                                                 \
  X(LIB_RESTORE, 0x8194, "")                                                    \
  X(LIB_KEEP, 0x8195, "")                                                       \
  X(LIB_BLANK, 0x8196, "")                                                      \
  /* Dialog fields fixed by the signalling plan */                              \
  X(LIB_PLAN_FIXED, 0x81A3, "")                                                 \
  /* The job store */                                                           \
  X(LIB_JOB_NOT_WRITTEN, 0x81A4, "")                                            \
  X(LIB_JOB_NAME_WANTED, 0x81A5, "")                                            \
  X(LIB_JOB_UNREADABLE, 0x81A8, "")                                             \
  X(LIB_JOB_NAME_ONE_WORD, 0x81A9, "")                                          \
  /* The hardware code files */                                                 \
  X(LIB_CODES_NOT_STORED, 0x81A6, "")                                           \
  X(LIB_CODE_SERIAL_TOO_LARGE, 0x81A7, "")                                      \
  /* The radio link */                                                          \
  X(LIB_PARTLY_PROGRAMMED, 0x81AA, "")                                          \
  /* The keys list: a key a program does not use, and hwselect's own keys */   \
  X(LIB_KEY_NOT_USED, 0x809E, "")                                               \
  X(LIB_KEY_NO_FUNCTION, 0x809F, "")                                            \
  X(LIB_KEY_CODE_MENU, 0x81B0, "")                                              \
  X(LIB_KEY_CODE_MENU_TEXT, 0x81B1, "")                                         \
  X(LIB_KEY_CODE_MENU_SAVE_TEXT, 0x81B2, "")                                    \
  X(LIB_KEY_SEND_IMAGE, 0x81B3, "")                                             \
  X(LIB_KEY_SEND_IMAGE_TEXT, 0x81B4, "")                                        \
  X(LIB_KEY_PRINT_ORDER_TEXT, 0x81B5, "")                                       \
  X(LIB_KEY_CHECK_ANSWERS, 0x81B6, "")                                          \
  X(LIB_KEY_CHECK_ANSWERS_TEXT, 0x81B7, "")                                     \
  X(LIB_KEY_PRINT, 0x80AC, "")

#define WQ_LIBRARY_MESSAGE_CONSTANT(name, number, placeholders) \
  constexpr int16_t name = LibraryNumber(number);
WQ_LIBRARY_MESSAGES(WQ_LIBRARY_MESSAGE_CONSTANT)
#undef WQ_LIBRARY_MESSAGE_CONSTANT

struct LibraryMessage {
  int16_t number;
  const char* name;
  const char* placeholders;
};

#define WQ_LIBRARY_MESSAGE_ROW(name, number, placeholders) LibraryMessage{name, #name, placeholders},
inline constexpr LibraryMessage LIBRARY_MESSAGES[] = {WQ_LIBRARY_MESSAGES(WQ_LIBRARY_MESSAGE_ROW)};
#undef WQ_LIBRARY_MESSAGE_ROW

// The keys list of the help: for each logical key 0..33 its function and
// what it does (none of them takes an argument).
struct KeyTexts {
  int16_t function;
  int16_t description;
};
inline constexpr std::array<KeyTexts, 34> LIBRARY_KEY_TEXTS = {{
    {LibraryNumber(0x806A), LibraryNumber(0x8073)}, {LibraryNumber(0x8074), LibraryNumber(0x8075)},
    {LibraryNumber(0x8076), LibraryNumber(0x8077)}, {LibraryNumber(0x8078), LibraryNumber(0x8079)},
    {LibraryNumber(0x807A), LibraryNumber(0x807B)}, {LibraryNumber(0x807D), LibraryNumber(0x807C)},
    {LibraryNumber(0x807E), LibraryNumber(0x807F)}, {LibraryNumber(0x8080), LibraryNumber(0x8081)},
    {LibraryNumber(0x8068), LibraryNumber(0x8083)}, {LibraryNumber(0x8084), LibraryNumber(0x8085)},
    {LibraryNumber(0x8086), LibraryNumber(0x8087)}, {LibraryNumber(0x80B9), LibraryNumber(0x80BA)},
    {LibraryNumber(0x8088), LibraryNumber(0x8089)}, {LibraryNumber(0x808A), LibraryNumber(0x808B)},
    {LibraryNumber(0x808C), LibraryNumber(0x808D)}, {LibraryNumber(0x808E), LibraryNumber(0x808F)},
    {LibraryNumber(0x8090), LibraryNumber(0x8091)}, {LibraryNumber(0x8092), LibraryNumber(0x8093)},
    {LibraryNumber(0x8096), LibraryNumber(0x8094)}, {LibraryNumber(0x8095), LibraryNumber(0x8097)},
    {LibraryNumber(0x8064), LibraryNumber(0x8098)}, {LibraryNumber(0x8066), LibraryNumber(0x8099)},
    {LibraryNumber(0x809A), LibraryNumber(0x809B)}, {LibraryNumber(0x809C), LibraryNumber(0x809D)},
    {LibraryNumber(0x809E), LibraryNumber(0x809F)}, {LibraryNumber(0x80A0), LibraryNumber(0x80A1)},
    {LibraryNumber(0x80A2), LibraryNumber(0x80A3)}, {LibraryNumber(0x80A4), LibraryNumber(0x80A5)},
    {LibraryNumber(0x80A6), LibraryNumber(0x80A7)}, {LibraryNumber(0x80A8), LibraryNumber(0x80A9)},
    {LibraryNumber(0x80AA), LibraryNumber(0x80AB)}, {LibraryNumber(0x80AC), LibraryNumber(0x80AD)},
    {LibraryNumber(0x80AE), LibraryNumber(0x80AF)}, {LibraryNumber(0x80B0), LibraryNumber(0x80B1)},
}};

// The lines of the wrong-key window: a key's function and what it does in
// the help windows (the help key's line only where the help key works).
inline constexpr std::array<KeyTexts, 4> LIBRARY_HELP_KEY_LINES = {{
    {LibraryNumber(0x8064), LibraryNumber(0x8065)},  // page up
    {LibraryNumber(0x8066), LibraryNumber(0x8067)},  // page down
    {LibraryNumber(0x8068), LibraryNumber(0x8069)},  // help
    {LibraryNumber(0x806A), LibraryNumber(0x806B)},  // continue
}};
constexpr size_t HELP_KEY_LINE_OF_HELP = 2;

// Classes of the error file, as ReportError takes them, with the arguments
// their messages take after the code.
#define WQ_LIBRARY_ERROR_CLASSES(X)                                                    \
  X(ERROR_CLASS_WINDOW, 0x8000, "dd")        /* rows, columns */                       \
  X(ERROR_CLASS_WINDOW_PLACEMENT, 0x8001, "dd")                                        \
  X(ERROR_CLASS_FILE_POSITION, 0x8002, "s")  /* file name; code: position or -1 */     \
  X(ERROR_CLASS_FILE_READ, 0x8003, "sd")     /* file name, bytes needed; code: read */ \
  X(ERROR_CLASS_TITLE_BAR, 0x8007, "")                                                 \
  X(ERROR_CLASS_FILE_CLOSE, 0x800C, "s")                                               \
  X(ERROR_CLASS_HELP_WINDOW, 0x8021, "")                                               \
  X(ERROR_CLASS_TEXT_TOO_LONG, 0x8023, "")

#define WQ_LIBRARY_ERROR_CLASS_CONSTANT(name, number, placeholders) constexpr int name = number;
WQ_LIBRARY_ERROR_CLASSES(WQ_LIBRARY_ERROR_CLASS_CONSTANT)
#undef WQ_LIBRARY_ERROR_CLASS_CONSTANT

struct LibraryErrorClass {
  int number;
  const char* name;
  const char* placeholders;
};

#define WQ_LIBRARY_ERROR_CLASS_ROW(name, number, placeholders) LibraryErrorClass{name, #name, placeholders},
inline constexpr LibraryErrorClass LIBRARY_ERROR_CLASSES[] = {
    WQ_LIBRARY_ERROR_CLASSES(WQ_LIBRARY_ERROR_CLASS_ROW)};
#undef WQ_LIBRARY_ERROR_CLASS_ROW

// The error file defines every class of this range.
constexpr int ERROR_CLASS_FIRST = 0x8000;
constexpr int ERROR_CLASS_LAST = 0x8023;

}  // namespace platform

#undef WQ_LIBRARY_MESSAGES
#undef WQ_LIBRARY_ERROR_CLASSES
