#pragma once
//------------------------------------------------------------------------------
/**
    @class Locale::LocaleServer
    Turns text ids into the texts shown to the player. Texts come from
    "_Locale" tables of locale databases (columns LocaId, LocaText) and
    from XML workbooks (column "ID" and one column per language), all into
    one sorted table of id to text.

    An id may declare typed, numbered arguments with placeholders
    "{N:T}": i or p an integer, s or l a string. The stored text uses the
    same form: i prints the integer, s the string, l the text of the string
    taken as an id, and "{N:p|one|many}" or "{N:p|none|one|many}" chooses a
    plural form by the integer.

    Arguments are typed values checked against the declared types. A
    malformed id, text or argument list, and a malformed workbook, are
    reported as errors and never stop the program: locale tables are data.
    Missing ids yield "LOCALIZE: '<id>'" and are reported once each; their
    list is kept in "bin:unlocalizedtext.log".
*/
#include <vector>
#include <initializer_list>
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"

namespace Locale
{
/// one typed argument of GetLocaleTextArgs
class Arg
{
public:
    enum Type { Int, String };
    Arg() : type(Int), intValue(0) {}
    Arg(int i) : type(Int), intValue(i) {}
    Arg(const char* s) : type(String), intValue(0), stringValue(s) {}
    Arg(const zString& s) : type(String), intValue(0), stringValue(s) {}
    Type GetType() const { return this->type; }
    int GetInt() const { return this->intValue; }
    const zString& GetString() const { return this->stringValue; }

private:
    Type type;
    int intValue;
    zString stringValue;
};

class LocaleServer : public Foundation::RefCounted
{
    FoundationDeclareClass(LocaleServer);
public:
    LocaleServer();
    static LocaleServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// marks the server open; loads nothing
    bool Open();
    /// empties the texts and forgets the added workbooks; the database list
    /// and the unlocalized ids stay
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// records the database and loads its table
    void AddLocaleDatabase(const zString& tableName, const zString& dbPath);
    /// loads the texts of one database table; false when the database does
    /// not open or lacks the table (nothing is reported)
    bool LoadLocaleDatabase(const zString& tableName, const zString& dbPath);
    /// empties the texts and loads every recorded database again
    void ReloadLocaleDatabases();
    /// loads the texts of one workbook's first worksheet from the column
    /// titled columnName; false with a printed error for a malformed file,
    /// which then loads nothing
    bool AddLocaleTable(const zString& filename, const zString& columnName);
    /// AddLocaleTable for every "*.xml" file of a folder; false when one failed
    bool AddLocaleTables(const zString& directoryName, const zString& columnName);

    /// the text of an id; "LOCALIZE: '<id>'" when missing; empty for an empty id
    zString GetLocaleText(const zString& id);
    /// the "-female" variant of an id when there is one, else GetLocaleText
    zString GetLocaleTextFemale(const zString& id);
    /// the text of an id string with its placeholders filled from args,
    /// given in argument index order; "Localization Error:<idStr>" after an
    /// error, which is printed and kept in GetError
    zString GetLocaleTextArgs(const zString& idStr, std::initializer_list<Arg> args);
    zString GetLocaleTextArgs(const zString& idStr, const Util::Array<Arg>& args);

    /// replaces the unlocalized ids by the log file's lines; false (printed)
    /// when the file exists but cannot be read
    bool LoadUnlocalizedLog();
    /// writes the unlocalized ids, one a line; false (printed) on failure
    bool SaveUnlocalizedLog();
    /// ids asked for and missing, in the order first asked
    const Util::Array<zString>& GetUnlocalizedIds() const { return this->unlocalizedIds; }
    /// the log file, "bin:unlocalizedtext.log" by default
    void SetUnlocalizedLogPath(const zString& path) { this->logPath = path; }
    const zString& GetUnlocalizedLogPath() const { return this->logPath; }

    /// the last parse, argument or format error
    const zString& GetError() const { return this->error; }
    int GetNumTexts() const { return this->texts.Size(); }

protected:
    ~LocaleServer() override;

private:
    struct DbSource
    {
        zString dbPath;
        zString tableName;
    };
    struct TextRow
    {
        zString id;
        zString text;
    };
    /// add texts of ids not yet known, sorted into place all at once
    void AddTexts(const std::vector<TextRow>& rows);
    bool ParseIdString(const zString& str);
    bool BindArgs(const zString& idStr, const Util::Array<Arg>& args);
    bool FormatText(const zString& str, zString& result);
    zString ChoosePlural(int count, const zString& choice);
    bool SetError(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    static LocaleServer* Singleton;
    Util::Dictionary<int, char> argTypes;
    Util::Dictionary<int, int> intArgs;
    Util::Dictionary<int, zString> stringArgs;
    zString error;
    bool isOpen;
    Util::Array<DbSource> localeDatabases;
    Util::Dictionary<zString, zString> texts;
    Util::Array<zString> tableFiles;
    Util::Array<zString> unlocalizedIds;
    zString logPath;
};
} // namespace Locale
FoundationRegisterClass(Locale::LocaleServer);
