#pragma once
//------------------------------------------------------------------------------
/**
    Program-wide assertions and messages. Assertions are always compiled in
    and always fatal.
*/

/// failed assertion: expression, source file, line; never returns
[[noreturn]] void z_barf(const char* exp, const char* file, int line);
/// failed assertion with a programmer's message; never returns
[[noreturn]] void z_barf2(const char* exp, const char* msg, const char* file, int line);
/// fatal error; never returns
[[noreturn]] void z_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// warning, returns
void z_warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// confirmation message, returns
void z_confirm(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// message to the console
void z_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// message to the debug output
void z_dbgout(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// block the calling thread
void z_sleep(double seconds);

namespace Core
{
/// a bounded quotation of outside input for a message: at most MaxChars
/// bytes of the text (cut at a character's start), control characters as
/// blanks, and a longer text followed by "...(N bytes)"
class QuotedText
{
public:
    enum { MaxChars = 200 };
    explicit QuotedText(const char* text);
    const char* Get() const { return this->buf; }

private:
    char buf[MaxChars + 32];
};

/// bounds what z_printf prints on this thread while it lives: after maxLines
/// messages the rest are counted, not printed; a quota made inside another
/// leaves the outer one in charge
class MessageQuota
{
public:
    explicit MessageQuota(int maxLines);
    ~MessageQuota();
    MessageQuota(const MessageQuota&) = delete;
    MessageQuota& operator=(const MessageQuota&) = delete;
    /// messages passed over so far (0 for an inner quota)
    int Passed() const;

private:
    bool outermost;
    int maxLines;
    int printed;
    int passed;
    friend bool TakeMessageQuota();
};
/// lets this thread's messages past its quota while it lives (the closing
/// line of what the quota bounds)
class MessageQuotaExempt
{
public:
    MessageQuotaExempt();
    ~MessageQuotaExempt();
    MessageQuotaExempt(const MessageQuotaExempt&) = delete;
    MessageQuotaExempt& operator=(const MessageQuotaExempt&) = delete;

private:
    MessageQuota* saved;
};
/// false when this thread's quota is used up (the message is counted)
bool TakeMessageQuota();
} // namespace Core

#define z_assert(exp) \
    do { if (!(exp)) z_barf(#exp, __FILE__, __LINE__); } while (0)
#define z_assert2(exp, msg) \
    do { if (!(exp)) z_barf2(#exp, msg, __FILE__, __LINE__); } while (0)
/// assertion that reports the expression as the given text, where the code
/// tests the same condition in other words
#define z_assert_as(exp, text) \
    do { if (!(exp)) z_barf(text, __FILE__, __LINE__); } while (0)
