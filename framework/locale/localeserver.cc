//------------------------------------------------------------------------------
//  localeserver.cc
//------------------------------------------------------------------------------
#include "framework/locale/localeserver.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/reader.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "foundation/io/wholefile.h"
#include <algorithm>
#include <cstdarg>
#include <string>
#include <unordered_set>
#include <vector>

namespace Locale
{
FoundationImplementClass(Locale::LocaleServer, Foundation::RefCounted);

LocaleServer* LocaleServer::Singleton = 0;

namespace
{
// Reads s[from] up to but not including s[to] as a decimal number. Any other character, a minus
// sign included, gives false. An empty range gives true with value 0.
bool
IsDigits(const char* s, int from, int to, int& value)
{
    value = 0;
    for (int i = from; i < to; i++)
    {
        if (s[i] < '0' || s[i] > '9')
        {
            return false;
        }
        // an index this large is never declared; keep the value bounded
        if (value < 100000000)
        {
            // At most nine significant digits are taken in, which fits an int: "12345678901" stops
            // growing at 123456789. The remaining characters are still checked to be digits.
            value = value * 10 + (s[i] - '0');
        }
    }
    return true;
}
} // namespace

LocaleServer::LocaleServer() :
    isOpen(false),
    logPath("bin:unlocalizedtext.log")
{
    // One instance at a time: the constructor claims Singleton and the destructor gives it back,
    // so the old server must be destroyed before the next is created.
    z_assert(0 == Singleton);
    Singleton = this;
}

LocaleServer::~LocaleServer()
{
    // Close asserts that the server is open, so a server that was never opened or is already
    // closed must skip it.
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

LocaleServer*
LocaleServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
LocaleServer::Open()
{
    z_assert(!this->IsOpen());
    this->isOpen = true;
    return true;
}

void
LocaleServer::Close()
{
    z_assert(this->IsOpen());
    this->texts.Clear();
    // the texts of the workbooks are gone, so adding one again loads it
    this->tableFiles.Clear();
    this->isOpen = false;
}

// Formats the message into error and returns false in every case, so that a parser can report and
// fail in one return statement. A later success does not clear the message; the result of the call
// tells whether it applies.
bool
LocaleServer::SetError(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    this->error.FormatWithArgs(fmt, args);
    va_end(args);
    return false;
}

//------------------------------------------------------------------------------
void
LocaleServer::AddLocaleDatabase(const zString& tableName, const zString& dbPath)
{
    z_assert(this->IsOpen());
    DbSource src;
    src.dbPath = dbPath;
    src.tableName = tableName;
    // Recorded before the load and whatever its result, so ReloadLocaleDatabases tries a database
    // again that could not be opened the first time. A direct call of LoadLocaleDatabase leaves no
    // record.
    this->localeDatabases.Append(src);
    this->LoadLocaleDatabase(tableName, dbPath);
}

// Collects the new rows first and hands them to AddTexts in one go. Texts already present are
// kept, so with several databases the one loaded first decides the text of a shared id.
bool
LocaleServer::LoadLocaleDatabase(const zString& tableName, const zString& dbPath)
{
    z_assert(this->IsOpen());
    z_assert(dbPath.IsValid());
    // A program may run without the database layer; this is reported as a failed load and does not
    // stop it.
    if (!Db2::DbFactory::HasInstance())
    {
        z_printf("Locale::LocaleServer: no database layer; '%s' skipped\n", Core::QuotedText(dbPath.Get()).Get());
        return false;
    }
    Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
    db->SetFilename(dbPath);
    db->SetAccessMode(Db2::Database::ReadOnly);
    db->SetExclusiveMode(true);
    db->SetIgnoreUnknownColumns(false);
    if (!db->Open())
    {
        return false;
    }
    bool loaded = false;
    if (db->HasTable(tableName))
    {
        Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
        reader->SetDatabase(db);
        reader->SetTableName(tableName);
        if (reader->Open() && reader->HasAttr(Attr::LocaId) && reader->HasAttr(Attr::LocaText))
        {
            int numRows = reader->GetNumRows();
            std::vector<TextRow> rows;
            std::unordered_set<std::string> ids;
            // The lower bound of 0 matters because a negative row count cast to size_t would ask
            // for an enormous reserve.
            rows.reserve((size_t)std::max(numRows, 0));
            for (int i = 0; i < numRows; i++)
            {
                reader->SetToRow(i);
                const zString& id = reader->GetString(Attr::LocaId);
                // the first row of an id wins, as does a text loaded before
                if (!this->texts.Contains(id) && ids.insert(std::string(id.Get(), (size_t)id.Length())).second)
                {
                    rows.push_back(TextRow{ id, reader->GetString(Attr::LocaText) });
                }
            }
            this->AddTexts(rows);
            loaded = true;
        }
        // The reader can be open although the branch above was not taken, when LocaId or LocaText
        // is missing. It is closed before the database in both cases.
        if (reader->IsOpen())
        {
            reader->Close();
        }
    }
    db->Close();
    return loaded;
}

void
LocaleServer::ReloadLocaleDatabases()
{
    z_assert(this->IsOpen());
    // The texts must go first: LoadLocaleDatabase skips ids it already finds, so changed rows
    // would otherwise keep their old text. The databases are loaded in the order they were added,
    // which keeps the same winner for shared ids.
    this->texts.Clear();
    for (const DbSource& src : this->localeDatabases)
    {
        this->LoadLocaleDatabase(src.tableName, src.dbPath);
    }
}

//------------------------------------------------------------------------------
void
LocaleServer::AddTexts(const std::vector<TextRow>& rows)
{
    if (rows.empty())
    {
        return;
    }
    // appended and sorted once: each text put in its place would move every
    // text after it
    this->texts.Reserve((SizeT)rows.size());
    // Nothing between here and EndBulkInsert looks up an id, as the table is not sorted until
    // then. Duplicates are not filtered here either; both callers pass ids that are unique and not
    // yet in texts.
    this->texts.BeginBulkInsert();
    for (const TextRow& r : rows)
    {
        this->texts.Add(r.id, r.text);
    }
    this->texts.EndBulkInsert();
}

//------------------------------------------------------------------------------
bool
LocaleServer::AddLocaleTable(const zString& filename, const zString& columnName)
{
    z_assert(this->IsOpen());
    z_assert(filename.IsValid());
    // Files are recognised by the exact name they were added under, without regard to columnName.
    // Asking for another column of an added workbook therefore loads nothing and still returns
    // true.
    if (this->tableFiles.Find(filename))
    {
        z_printf("Locale::LocaleServer::AddLocaleTable(): File '%s' already added skip it now.\n", Core::QuotedText(filename.Get()).Get());
        return true;
    }
    zXmlSpreadSheet sheet;
    sheet.SetFatalErrors(false);
    sheet.SetFilename(filename);
    if (!sheet.Open(zXmlSpreadSheet::Read))
    {
        z_printf("%s\n", sheet.GetError().Get());
        z_printf("Locale::LocaleServer::AddLocaleTable(): Can't open file '%s'!\n", Core::QuotedText(filename.Get()).Get());
        return false;
    }
    if (0 == sheet.NumTables())
    {
        z_printf("Locale::LocaleServer::AddLocaleTable(): File '%s' doesn't contain tables.\n", Core::QuotedText(filename.Get()).Get());
        return false;
    }
    if (sheet.NumTables() > 1)
    {
        z_printf("Locale::LocaleServer::AddLocaleTable(): Warning: File '%s' contains more than one table, reading only the first one.\n", Core::QuotedText(filename.Get()).Get());
    }
    const zXmlTable* table = sheet.GetTable(0);
    if (0 == table->NumRows())
    {
        z_printf("Locale::LocaleServer::AddLocaleTable(): File '%s' table 1 doesn't contain data!\n", Core::QuotedText(filename.Get()).Get());
        return false;
    }
    int idColIndex = table->FindColIndex("ID");
    int textColIndex = table->FindColIndex(columnName);
    // Both columns are required; when both are missing, the message names "ID".
    if (-1 == idColIndex || -1 == textColIndex)
    {
        z_printf("Locale::LocaleServer::AddLocaleTable(): File '%s' has no column '%s'!\n",
            Core::QuotedText(filename.Get()).Get(), Core::QuotedText((-1 == idColIndex) ? "ID" : columnName.Get()).Get());
        return false;
    }

    // check the whole table first, so a faulty one adds nothing
    std::vector<TextRow> rows;
    std::unordered_set<std::string> ids;
    bool unique = true;
    // Row 0 holds the column titles, so data starts at row 1. A sheet with titles alone adds no
    // texts but counts as loaded.
    for (int r = 1; r < table->NumRows(); r++)
    {
        // cells come in the ANSI code page; locale texts are UTF-8
        zString id = table->Cell(r, idColIndex).AsString();
        id.ANSItoUTF8();
        if (id.IsEmpty())
        {
            // a blank line of the sheet
            continue;
        }
        // Stricter than the database load: an id that is already known, from this sheet or an
        // earlier source, makes the whole workbook fail. The loop goes on after a duplicate so
        // that one run reports them all.
        if (this->texts.Contains(id) || !ids.insert(std::string(id.Get(), (size_t)id.Length())).second)
        {
            z_printf("Locale::Server::AddLocaleTable(): ID '%s' is not unique!\n", Core::QuotedText(id.Get()).Get());
            unique = false;
            continue;
        }
        zString text = table->Cell(r, textColIndex).AsString();
        text.ANSItoUTF8();
        // A cell spells tab and line break as a backslash and a letter; they become the real
        // characters once here, so lookups need no further conversion.
        text.Replace("\\t", "\t");
        text.Replace("\\n", "\n");
        rows.push_back(TextRow{ id, text });
    }
    sheet.Close();
    if (!unique)
    {
        return false;
    }
    this->AddTexts(rows);
    // Reached only after success, so a workbook that failed can be added again later under the
    // same name.
    this->tableFiles.Append(filename);
    return true;
}

bool
LocaleServer::AddLocaleTables(const zString& directoryName, const zString& columnName)
{
    z_assert(this->IsOpen());
    z_assert(directoryName.IsValid());
    bool ok = true;
    Util::Array<zString> files = zFileServer2::Instance()->ListMatchingFiles(directoryName, "*.xml");
    // the listing gives full paths, sorted by name
    for (const zString& path : files)
    {
        // AddLocaleTable stands on the right of &=, so it runs for each file even after one has
        // failed; the valid workbooks are loaded and the result still turns false.
        ok &= this->AddLocaleTable(path, columnName);
    }
    return ok;
}

//------------------------------------------------------------------------------
zString
LocaleServer::GetLocaleText(const zString& id)
{
    z_assert(this->IsOpen());
    if (id.IsEmpty())
    {
        return zString();
    }
    int index = this->texts.FindIndex(id);
    if (-1 != index)
    {
        return this->texts.ValueAtIndex(index);
    }
    // The list doubles as the memory of what was reported, so an id asked for each frame prints
    // one warning. Ids read by LoadUnlocalizedLog count as reported too and print none.
    if (!this->unlocalizedIds.Find(id))
    {
        this->unlocalizedIds.Append(id);
        z_printf("WARNING: Locale::LocaleServer: id string '%s' not found!!\n", Core::QuotedText(id.Get()).Get());
    }
    // The marker keeps the id as it stands, placeholders included. GetLocaleTextArgs formats it
    // like any other text, so a missing "greet {0:s}" with "Ann" shows "LOCALIZE: 'greet Ann'".
    return zString("LOCALIZE: '") + id + "'";
}

zString
LocaleServer::GetLocaleTextFemale(const zString& id)
{
    z_assert(this->IsOpen());
    // Without this check an empty id would be looked up as "-female".
    if (id.IsEmpty())
    {
        return zString();
    }
    // A missing variant is not reported, since FindIndex is asked directly; just the plain id can
    // end up in the unlocalized list.
    int index = this->texts.FindIndex(id + "-female");
    if (-1 != index)
    {
        return this->texts.ValueAtIndex(index);
    }
    return this->GetLocaleText(id);
}

zString
LocaleServer::GetLocaleTextArgs(const zString& idStr, std::initializer_list<Arg> args)
{
    Util::Array<Arg> list;
    for (const Arg& a : args)
    {
        list.Append(a);
    }
    return this->GetLocaleTextArgs(idStr, list);
}

// Works in three steps: ParseIdString reads the declared types from the id, BindArgs checks the
// values against them and stores them by index, and FormatText fills the text. The steps share
// argTypes, intArgs and stringArgs, which are rebuilt on each call, so their order matters.
zString
LocaleServer::GetLocaleTextArgs(const zString& idStr, const Util::Array<Arg>& args)
{
    z_assert(this->IsOpen());
    z_assert(idStr.IsValid());
    zString result;
    if (this->ParseIdString(idStr) && this->BindArgs(idStr, args))
    {
        // The whole id string, placeholders included, is the key of the text. The empty check
        // comes first because FormatText asserts a non-empty text.
        zString text = this->GetLocaleText(idStr);
        // an empty stored text, or one that formats to nothing (an empty
        // name), is a legal result
        if (text.IsEmpty() || this->FormatText(text, result))
        {
            return result;
        }
    }
    z_printf("Locale::LocaleServer: %s\n", this->error.Get());
    return zString("Localization Error:") + idStr;
}

//------------------------------------------------------------------------------
bool
LocaleServer::ParseIdString(const zString& str)
{
    // Types of the previous id must not linger, or BindArgs would demand values for them.
    this->argTypes.Clear();
    const char* s = str.Get();
    int pos = 0;
    for (;;)
    {
        int brace = str.FindCharIndex('{', pos);
        if (-1 == brace)
        {
            return true;
        }
        // The colon is searched to the end of the string, past a closing brace. In "{0} at 5:30"
        // it is found after the 5, and the index check then fails on the brace.
        int colon = str.FindCharIndex(':', brace);
        if (-1 == colon)
        {
            return this->SetError("Syntax error in id string '%s'! Colon missing.", Core::QuotedText(s).Get());
        }
        int index;
        if (!IsDigits(s, brace + 1, colon, index))
        {
            return this->SetError("Syntax error in id string '%s'! Argument index at position '%d' invalid.", Core::QuotedText(s).Get(), brace);
        }
        char type = s[colon + 1];
        // The letters l and p matter for the stored text alone; for binding they are a string and
        // an integer. Thus "{0:i}" and "{0:p}" agree about argument 0, while "{0:i}" and "{0:s}"
        // conflict.
        if ('l' == type)
        {
            type = 's';
        }
        else if ('p' == type)
        {
            type = 'i';
        }
        if ('i' != type && 's' != type)
        {
            return this->SetError("Syntax error in id string '%s'! Type '%c' of argument %d invalid.", Core::QuotedText(s).Get(), s[colon + 1], index);
        }
        int known = this->argTypes.FindIndex(index);
        if (-1 == known)
        {
            this->argTypes.Add(index, type);
        }
        else if (this->argTypes.ValueAtIndex(known) != type)
        {
            return this->SetError("Parsing error in id string '%s'! Different types for argument %d specified.", Core::QuotedText(s).Get(), index);
        }
        pos = colon;
    }
}

bool
LocaleServer::BindArgs(const zString& idStr, const Util::Array<Arg>& args)
{
    this->intArgs.Clear();
    this->stringArgs.Clear();
    int next = 0;
    // Values are matched by index, not by position in the id: "{1:s} {0:i}" takes the integer
    // first. Binding ends at the first undeclared index, so "{0:s} {2:i}" binds argument 0 alone,
    // and a text that uses argument 2 fails in FormatText. Surplus values are ignored.
    for (int index = 0; this->argTypes.Contains(index); index++)
    {
        char type = this->argTypes[index];
        if (next >= args.Size())
        {
            return this->SetError("Argument error in id string '%s'! No value given for argument %d.", Core::QuotedText(idStr.Get()).Get(), index);
        }
        const Arg& arg = args[next++];
        if ('i' == type)
        {
            if (Arg::Int != arg.GetType())
            {
                return this->SetError("Argument error in id string '%s'! Argument %d must be an integer.", Core::QuotedText(idStr.Get()).Get(), index);
            }
            this->intArgs.Add(index, arg.GetInt());
        }
        else
        {
            if (Arg::String != arg.GetType())
            {
                return this->SetError("Argument error in id string '%s'! Argument %d must be a string.", Core::QuotedText(idStr.Get()).Get(), index);
            }
            this->stringArgs.Add(index, arg.GetString());
        }
    }
    return true;
}

// Copies plain text and replaces each placeholder from the bound arguments: "{0:s} has {1:i}" with
// "Ann" and 3 gives "Ann has 3". The text may repeat, reorder or leave out arguments. On an error
// result is emptied, so no half-filled text gets out.
bool
LocaleServer::FormatText(const zString& str, zString& result)
{
    z_assert(str.IsValid());
    result.Clear();
    const char* s = str.Get();
    const int len = str.Length();
    int pos = 0;
    while (pos < len)
    {
        int brace = str.FindCharIndex('{', pos);
        if (-1 == brace)
        {
            result.Append(s + pos);
            break;
        }
        result.AppendRange(s + pos, brace - pos);
        int colon = str.FindCharIndex(':', brace);
        if (-1 == colon)
        {
            result.Clear();
            return this->SetError("Syntax error in localized text string '%s'! Colon missing.", Core::QuotedText(s).Get());
        }
        // The first closing brace after the colon ends the placeholder, so a plural form cannot
        // contain one.
        int close = str.FindCharIndex('}', colon);
        if (-1 == close)
        {
            result.Clear();
            return this->SetError("Syntax error in localized text string '%s'! Closing brace missing.", Core::QuotedText(s).Get());
        }
        pos = close + 1;
        int index;
        if (!IsDigits(s, brace + 1, colon, index))
        {
            result.Clear();
            return this->SetError("Syntax error in localized text string '%s'! Argument index at position '%d' invalid.", Core::QuotedText(s).Get(), brace);
        }
        char type = s[colon + 1];
        switch (type)
        {
        case 'i':
            if (!this->intArgs.Contains(index))
            {
                result.Clear();
                return this->SetError("Argument error in localized text string '%s'! Argument %d of type integer was not available in id string.", Core::QuotedText(s).Get(), index);
            }
            result.AppendInt(this->intArgs[index]);
            break;
        case 'l':
            if (!this->stringArgs.Contains(index))
            {
                result.Clear();
                return this->SetError("Argument error in localized text string '%s'! Argument %d of type string was not available in id string. For localization string type is needed.", Core::QuotedText(s).Get(), index);
            }
            // The looked-up text is inserted as it is. Its own placeholders are not filled, which
            // also means that texts naming each other cannot recurse.
            result.Append(this->GetLocaleText(this->stringArgs[index]));
            break;
        case 'p':
            if (!this->intArgs.Contains(index))
            {
                result.Clear();
                return this->SetError("Argument error in localized text string '%s'! Argument %d of type integer was not available in id string. For plural choice integer type is needed.", Core::QuotedText(s).Get(), index);
            }
            {
                // one separator character follows the p
                int from = colon + 3;
                // In "{0:p|one|many}" the colon is at 2 and the brace at 13, so from is 5 and the
                // choice is the 8 characters "one|many". For "{0:p}" from lies behind the brace,
                // and the empty choice is left to ChoosePlural to report.
                zString choice = (from < close) ? str.ExtractRange(from, close - from) : zString();
                result.Append(this->ChoosePlural(this->intArgs[index], choice));
            }
            break;
        case 's':
            if (!this->stringArgs.Contains(index))
            {
                result.Clear();
                return this->SetError("Argument error in localized text string '%s'! Argument %d of type string was not available in id string.", Core::QuotedText(s).Get(), index);
            }
            result.Append(this->stringArgs[index]);
            break;
        default:
            result.Clear();
            return this->SetError("Argument error in localized text string '%s'! Type '%c' of argument %d invalid.", Core::QuotedText(s).Get(), type, index);
        }
    }
    return true;
}

// Splits the choice at each bar and picks a form by count. With "one|many", 1 gives "one" and 0 or
// 5 gives "many"; with "none|one|many", 0 gives "none". Negative counts take the last form.
zString
LocaleServer::ChoosePlural(int count, const zString& choice)
{
    Util::Array<zString> forms;
    const char* c = choice.Get();
    int start = 0;
    // Runs up to and including the terminator, which closes the last form just as a bar closes the
    // others.
    for (int i = 0; i <= choice.Length(); i++)
    {
        if ('|' == c[i] || 0 == c[i])
        {
            // Empty forms are dropped, so "a||b" counts as two forms, not three.
            if (i > start)
            {
                forms.Append(choice.ExtractRange(start, i - start));
            }
            start = i + 1;
        }
    }
    if (2 == forms.Size())
    {
        return (1 == count) ? forms[0] : forms[1];
    }
    if (3 == forms.Size())
    {
        return (0 == count) ? forms[0] : ((1 == count) ? forms[1] : forms[2]);
    }
    // Any other number of forms is printed but does not fail the format: the raw choice appears in
    // the text, and GetError is not changed.
    z_printf("Locale::LocaleServer: Syntax error in plural choice '%s'!\n", Core::QuotedText(choice.Get()).Get());
    return choice;
}

//------------------------------------------------------------------------------
bool
LocaleServer::LoadUnlocalizedLog()
{
    // The old list is gone even if reading fails. A log that does not exist is no error and leaves
    // the list empty.
    this->unlocalizedIds.Clear();
    zFile* file = zFileServer2::Instance()->NewFileObject();
    bool ok = true;
    if (file->Exists(this->logPath))
    {
        if (!file->Open(this->logPath, "rb"))
        {
            z_printf("Can't open %s for read/write, perhaps readonly !\n", Core::QuotedText(this->logPath.Get()).Get());
            ok = false;
        }
        else if (!IO::WholeFileFits(this->logPath.Get(), file->GetSize(), IO::FileKinds::Text))
        {
            // every line is kept: a text's bound holds
            file->Close();
            ok = false;
        }
        else
        {
            char line[1024];
            while (file->GetS(line, sizeof(line)))
            {
                zString entry(line);
                int n = entry.Length();
                // GetS leaves the line break in the buffer; it must be cut off, or the entry would
                // never equal an id passed to GetLocaleText. The last line may lack one.
                if (n > 0 && '\n' == entry[n - 1])
                {
                    entry.Set(line, n - 1);
                }
                if (entry.IsValid())
                {
                    this->unlocalizedIds.Append(entry);
                }
            }
            file->Close();
        }
    }
    delete file;
    return ok;
}

bool
LocaleServer::SaveUnlocalizedLog()
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    // Mode "wb" replaces the former log, so ids of earlier runs survive only if LoadUnlocalizedLog
    // put them into the list before.
    bool ok = file->Open(this->logPath, "wb");
    if (!ok)
    {
        z_printf("Can't create %s for read/write!\n", Core::QuotedText(this->logPath.Get()).Get());
    }
    else
    {
        for (const zString& id : this->unlocalizedIds)
        {
            // A failed write makes the result false, but the loop still tries the remaining ids
            // and the file is closed as usual.
            ok &= file->PutS(id) && file->PutS("\n");
        }
        file->Close();
    }
    delete file;
    return ok;
}
} // namespace Locale
