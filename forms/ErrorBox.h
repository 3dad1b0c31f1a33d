// The boxes that show errors: the error box of a running application, and the two fatal boxes,
// named by when their error happens: in the main program, or in the initialisation before it. Texts
// are built apart from the boxes so they can be checked exactly.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The error box's text: the message (UTF-8), with a full stop appended when its last character
// compares above "." (0x2E). A character of several bytes always compares above.
QString ErrorBoxText(std::string_view message);

// What a box shows for a message: always left to right, with the quoted text isolated (see
// the definition); without the message's own embeddings, overrides and isolates (U+202A to
// U+202E, U+2066 to U+2069), so that no text can reorder the sentence around it: "'x" PDI RLO
// "abc' is not…" shows as "'xabc' is not…", read left to right; and with a zero-width space
// every 16 characters of a run of more than 32 without a space, where a line may break. Only the
// display differs; Ctrl+C copies the message itself.
QString DisplayText(const QString& message);

// The message cut to keep characters, an ellipsis included, for a box that cannot show all of
// it: the middle of the quoted text (first apostrophe to last) goes, or, without quotes, the
// middle of the whole, so that the sentence around the quotes stays whole. A surrogate pair is
// never split, so it may come out one shorter. ShortenedMessage("'1 2 3 4 5 6' is not a valid
// floating point value", 46) is "'1 2 …5 6' is not a valid floating point value". A message of
// keep characters or fewer comes back as it is; when the sentence alone is longer than keep, the
// quoted text is the ellipsis alone.
QString ShortenedMessage(const QString& message, qsizetype keep);

// "Exception <class> in module <module> at <offset>.\n<message>", then a full stop unless the
// message is empty or already ends in ".". The offset is eight upper-case hex digits.
QString MainProgramErrorText(std::string_view class_name, std::string_view module_file_name,
                             std::uintptr_t offset, std::string_view message);

// "Runtime error 217 at 0040ABCD": the code right-aligned in three places, the address in
// eight upper-case hex digits.
QString InitialisationErrorText(int code, std::uintptr_t address);

// The captions of the two fatal boxes.
inline constexpr const char* kMainProgramErrorCaption = "Application Error";
inline constexpr const char* kInitialisationErrorCaption = "Error";

// Shows the error box over the active window: the stop icon, one OK button, plain text, modal
// for the whole application; Ctrl+C copies the text. A box that would be taller than its screen
// shows the text shortened (ShortenedMessage) to fit, Ctrl+C still copying all of it. An empty
// caption stays empty on screen. Returns once it is dismissed; the window that was active is active
// again.
void ShowErrorBox(const QString& caption, const QString& text);

// The box of an error that escapes the main program: no owner, caption "Application Error", stop
// icon, one OK button.
void ShowMainProgramErrorBox(const QString& text);

// The box of a failure in the initialisation before the main program: no owner, caption "Error",
// one OK button and no icon.
void ShowInitialisationErrorBox(const QString& text);

}  // namespace forms
