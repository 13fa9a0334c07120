//------------------------------------------------------------------------------
//  logmanager.cc
//------------------------------------------------------------------------------
#include "framework/managers/logmanager.h"
#include <cstring>

namespace Managers
{
FoundationImplementClass(Managers::LogManager, Game::Manager);

LogManager* LogManager::Singleton = 0;

namespace
{
const int DefaultMaxNumEntries = 512;
}

// The ring gets all its slots at once, filled with null, because ring.Size() serves as the
// capacity in every index calculation. How many slots hold a log is told by numEntries alone.
LogManager::LogManager() :
    ring(DefaultMaxNumEntries, 0, Ptr<Util::InfoLog>()),
    head(0),
    numEntries(0),
    numNewEntries(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

LogManager::~LogManager()
{
    z_assert(Singleton);
    Singleton = 0;
}

LogManager*
LogManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
LogManager::OnActivate()
{
    Game::Manager::OnActivate();
    // OnDeactivate leaves the entries in the ring, so those of an earlier activation are dropped
    // here.
    this->Clear();
}

void
LogManager::OnDeactivate()
{
    // A visible window is hidden before the reference goes, as the manager cannot reach it
    // afterwards. OpenLogUI and CloseLogUI then assert until SetLogUI is called again.
    if (this->logUI.isvalid())
    {
        if (this->logUI->IsVisible())
        {
            this->logUI->Hide();
        }
        this->logUI = 0;
    }
    Game::Manager::OnDeactivate();
}

void
LogManager::SetLogUI(const Ptr<UI::LogUI>& ui)
{
    this->logUI = ui;
}

void
LogManager::OpenLogUI()
{
    z_assert2(this->logUI != 0, "No LogUI has been set!");
    if (!this->logUI->IsVisible())
    {
        this->logUI->Show();
    }
}

void
LogManager::CloseLogUI()
{
    z_assert2(this->logUI != 0, "No LogUI has been set!");
    if (this->logUI->IsVisible())
    {
        this->logUI->Hide();
    }
}

void
LogManager::AddInfoLog(const Ptr<Util::InfoLog>& infoLog)
{
    z_assert(infoLog != 0);
    const int capacity = this->ring.Size();
    // In a full ring the oldest slot is also the next one to write. With 512 entries and head 0,
    // the new log replaces index 0, head becomes 1 and the count drops to 511; the shared
    // increment further down brings it back to 512.
    if (this->numEntries == capacity)
    {
        // the oldest entry makes room
        this->ring[this->head] = infoLog;
        this->head = (this->head + 1) % capacity;
        this->numEntries--;
    }
    else
    {
        this->ring[(this->head + this->numEntries) % capacity] = infoLog;
    }

    z_printf("<LogEntry Description='%s' Source='%s' LogLevel='%s'>\n",
        Core::QuotedText(infoLog->GetDescription().Get()).Get(), Core::QuotedText(infoLog->GetSource().Get()).Get(),
        Core::QuotedText(Util::InfoLog::LevelToString(infoLog->GetLogLevel()).Get()).Get());
    // Level 1 indents the content by four spaces below the LogEntry line. An end marker lowers the
    // level before its line is printed and a begin marker raises it afterwards, so both lines of a
    // section stand at the same depth with its content one step deeper. A level below 1 simply
    // prints no indent.
    int level = 1;
    for (const zString& line : infoLog->GetContent())
    {
        const char* text = line.Get();
        bool opens = false;
        if (0 == strncmp(text, Util::InfoLog::EndSectionMarker, 5))
        {
            level--;
            text += 5;
        }
        else if (0 == strncmp(text, Util::InfoLog::BeginSectionMarker, 5))
        {
            text += 5;
            opens = true;
        }
        for (int i = 0; i < level; i++)
        {
            z_printf("    ");
        }
        z_printf("%s\n", text);
        if (opens)
        {
            level++;
        }
    }
    z_printf("</LogEntry>\n");

    // Both counts go up before Update, so a window that fetches entries from there already gets
    // this one.
    this->numEntries++;
    this->numNewEntries++;
    if (this->logUI.isvalid() && this->logUI->IsVisible())
    {
        this->logUI->Update();
    }
}

void
LogManager::AddEntry(const zString& description, const zString& source, int logLevel, const zString& line)
{
    Ptr<Util::InfoLog> log = Util::InfoLog::Create();
    log->SetDescription(description);
    log->SetSource(source);
    log->SetLogLevel(logLevel);
    log->AddLine(line);
    this->AddInfoLog(log);
}

Util::Array<Ptr<Util::InfoLog>>
LogManager::GetAllEntries()
{
    Util::Array<Ptr<Util::InfoLog>> result;
    const int capacity = this->ring.Size();
    for (int i = 0; i < this->numEntries; i++)
    {
        result.Append(this->ring[(this->head + i) % capacity]);
    }
    this->numNewEntries = 0;
    return result;
}

Util::Array<Ptr<Util::InfoLog>>
LogManager::GetNewEntries()
{
    // Dropping an old entry does not lower numNewEntries, so it can exceed numEntries: 600 logs
    // added to a ring of 512 without a fetch give 600 against 512. The loop below would then start
    // at -88.
    if (this->numNewEntries >= this->numEntries)
    {
        return this->GetAllEntries();
    }
    Util::Array<Ptr<Util::InfoLog>> result;
    const int capacity = this->ring.Size();
    // Positions count from the oldest entry: with 10 entries and 3 new ones, 7, 8 and 9 are
    // returned.
    for (int i = this->numEntries - this->numNewEntries; i < this->numEntries; i++)
    {
        result.Append(this->ring[(this->head + i) % capacity]);
    }
    this->numNewEntries = 0;
    return result;
}

void
LogManager::Clear()
{
    // Nulling the slots releases the ring's references to the logs.
    for (int i = 0; i < this->ring.Size(); i++)
    {
        this->ring[i] = 0;
    }
    this->head = 0;
    this->numEntries = 0;
    this->numNewEntries = 0;
    if (this->logUI.isvalid())
    {
        this->logUI->Update();
    }
}

void
LogManager::SetMaxNumEntries(int count)
{
    z_assert(count > 0);
    this->ring = Util::Array<Ptr<Util::InfoLog>>(count, 0, Ptr<Util::InfoLog>());
    // The head and counts still belong to the old ring; a head of 300 would lie outside a new ring
    // of 100.
    this->Clear();
}
} // namespace Managers
