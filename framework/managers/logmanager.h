#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::LogManager
    Keeps the most recent info logs (512 by default) in a ring, prints every
    new one to the console, counts those not fetched yet and drives an
    optional log window.
*/
#include "framework/game/manager.h"
#include "framework/util/infolog.h"
#include "framework/ui/logui.h"

namespace Managers
{
class LogManager : public Game::Manager
{
    FoundationDeclareClass(LogManager);
public:
    LogManager();
    static LogManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void OnActivate() override;
    void OnDeactivate() override;

    virtual void SetLogUI(const Ptr<UI::LogUI>& ui);
    /// opens the log window; one must be set
    virtual void OpenLogUI();
    /// closes the log window; one must be set
    virtual void CloseLogUI();
    /// adds to the ring (dropping the oldest when full) and prints it
    virtual void AddInfoLog(const Ptr<Util::InfoLog>& infoLog);
    /// adds an info log with one line
    virtual void AddEntry(const zString& description, const zString& source, int logLevel, const zString& line);
    /// every entry, oldest first; marks all as fetched
    virtual Util::Array<Ptr<Util::InfoLog>> GetAllEntries();
    /// the entries added since the last fetch, oldest first
    virtual Util::Array<Ptr<Util::InfoLog>> GetNewEntries();
    /// empties the ring
    virtual void Clear();

    /// new ring capacity (above 0); clears the ring
    void SetMaxNumEntries(int count);
    int GetMaxNumEntries() const { return this->ring.Size(); }
    int GetNumEntries() const { return this->numEntries; }
    int GetNumNewEntries() const { return this->numNewEntries; }

protected:
    ~LogManager() override;

private:
    static LogManager* Singleton;
    /// the entries, oldest at index head, numEntries of them
    Util::Array<Ptr<Util::InfoLog>> ring;
    int head;
    int numEntries;
    int numNewEntries;
    Ptr<UI::LogUI> logUI;
};
} // namespace Managers
