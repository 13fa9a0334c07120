#pragma once
//------------------------------------------------------------------------------
/**
    @class zPersistServer

    Saves, clones and loads objects as object scripts. Saving hands the
    commands that objects describe themselves with to a saver script
    server, which writes them in its format; cloning runs them at once on a
    fresh object; loading reads a file's header, creates the object of the
    class named there and lets the script server named there run the file.
*/
#include <cstdint>
#include "engine/kernel/zautoref.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zroot.h"
#include "foundation/util/array.h"

class zCmdProto;
class zFile;
class zScriptServer;

class zPersistServer : public zRoot
{
public:
    enum SaveMode
    {
        SaveModeFile = 0,
        SaveModeClone = 1,
    };
    /// bytes of a file inspected for the header
    enum { HeaderScanSize = 127 };

    zPersistServer();

    /// saves through the main script server when it has that class, else
    /// through a child of this server of that class
    void SetSaverClass(const zString& saverClass);
    zString GetSaverClass();
    /// the script server that runs files of the parser class, or null
    zScriptServer* GetLoader(const char* parserClass);

    /// begins saving or cloning an object under a name
    bool BeginObject(zRoot* obj, const char* name);
    /// ends the object begun last
    bool EndObject();
    void SetSaveMode(int mode) { this->saveMode = mode; }
    int GetSaveMode() const { return this->saveMode; }
    /// the outermost clone of the last clone operation
    zRoot* GetClone() { return this->cloneTarget; }
    /// an invocation of the command with the id on the object
    zCmd* GetCmd(zRoot* obj, uint32_t id);
    /// writes or runs an invocation taken with GetCmd
    bool PutCmd(zCmd* cmd);
    /**
        Loads an object script into the current working object; an empty
        object name takes the file's name without extension. Null when an
        object of that name exists already, when the file cannot be opened,
        has no valid header, names an unknown class or parser, or when its
        script fails; nothing is left behind then.
    */
    zRoot* LoadObject(const char* fileName, const char* objName);

    // An object script is data: while one loads, it reaches only the object
    // it builds and what lies below it. It creates and deletes only there,
    // makes only objects of data classes (zClass::IsDataClass; its header's
    // class too), and runs no command on any other object and no command
    // with host access. What it may not do is refused with one message
    // naming the file (Refuse), and the load goes on. Outside a load its
    // interpreter reaches nothing, and each file's script starts in a fresh
    // one, so that nothing it left behind stays or runs later. Its script
    // runs for at most the script time limit, or until the program is asked
    // to end; then it stops with one line naming the file and the load goes
    // on with the object as far as the script built it.

    /// the object the object script being loaded builds; null when none runs
    /// or when that object died
    zRoot* GetLoadScope() const { return this->loadScope.get_unsafe(); }
    /// the file being loaded; empty when none is
    const zString& GetLoadFile() const { return this->loadFile; }
    /// whether it may make an object of the class: a registered data class
    bool MayMake(const char* className) const;
    /// whether it may create an object of the class at the path: below the
    /// object it builds, of a data class (and so the plain parents made on the way);
    /// absPath gets the resolved path, why the reason when it may not
    bool MayCreate(const char* className, const char* path, zString& absPath, const char*& why) const;
    /// whether it may delete the object (only below the object it builds)
    bool MayDelete(const zRoot* obj) const;
    /// whether it may run the command on the object
    bool MayRun(zRoot* obj, zCmdProto* proto) const;
    /// reports a request of an object script that is refused: one line with
    /// the file being loaded, what it asked for (cut to MaxRefusalText) and why
    void Refuse(const char* what, const char* why = OutsideLoad) const;
    /// reasons of a refusal
    static const char* const OutsideLoad;
    static const char* const NoDataClass;
    /// time an object script may run, in ms (default DefaultScriptTimeLimit)
    void SetScriptTimeLimit(int ms) { this->scriptTimeLimitMs = ms > 0 ? ms : 1; }
    int GetScriptTimeLimit() const { return this->scriptTimeLimitMs; }
    enum { DefaultScriptTimeLimit = 2000 };
    /// characters of a refused request a report shows (Core::QuotedText)
    enum { MaxRefusalText = 200 };

    // What a load makes its objects and its interpreter keep is counted as
    // it goes: the strings, lists and numbers its commands hand over, each
    // object it makes, what its variables grow by. What it makes the
    // program hold is measured besides, whatever made it: the heap in use
    // against its size when the load began, every few commands of its
    // script and when the script ends. Loads inside a load
    // count toward the outermost one. Past the load memory limit the
    // script stops and the load is refused with one line naming the file:
    // its object goes, and with it what it kept. A load's messages are
    // bounded too: past MaxLoadMessages lines the rest are counted, and one
    // line says how many were passed over.

    /// adds bytes to what the running load keeps; false once past the limit
    bool Charge(int64_t bytes);
    /// charges what a command's input arguments hand over
    bool ChargeCmd(zCmd* cmd);
    /// charges one object of the class made
    bool ChargeObject(const char* className);
    /// measures what the heap grew by since the outermost load began, and
    /// the bytes its interpreter took of the memory held free for reuse
    /// (less what it gave back there): false once past the limit
    bool ChargeHeap(int64_t reused = 0);
    /// the most the heap grew by in the running (or last) load
    int64_t GetLoadHeapGrowth() const { return this->loadHeapGrowth; }
    /// whether the running (or last) load went past the load memory limit
    bool IsOverLoadMemoryLimit() const { return this->overLoadMemoryLimit; }
    /// bytes the running (or last) load kept
    int64_t GetLoadMemory() const { return this->loadMemory; }
    /// bytes a load may keep (default DefaultLoadMemoryLimit)
    void SetLoadMemoryLimit(int64_t bytes) { this->loadMemoryLimit = bytes > 0 ? bytes : 1; }
    int64_t GetLoadMemoryLimit() const { return this->loadMemoryLimit; }
    /// far above the stock object scripts (the largest keeps 0.4 MB)
    static constexpr int64_t DefaultLoadMemoryLimit = int64_t(32) << 20;
    /// what one object made counts beside its class's instance
    enum { ObjectOverhead = 256 };
    /// messages one load prints before the rest are only counted
    enum { MaxLoadMessages = 50 };

    // What a load leaves to be loaded after its script (the resources of
    // the scene nodes it made) counts toward it too: loaded between
    // ResumeLoad and EndResumedLoad, it runs on the load's clock, started
    // with its script, and on its memory bound, against the heap in use
    // when the script began. Past either, or once the program is asked to
    // end, WithinResumedLoad says to load no more, and the caller refuses
    // the object: EndResumedLoad says why in one line naming the file.

    /// resumes the bounds of the last outermost load for what it left to
    /// load when that load made obj; fresh bounds from now for any other
    void ResumeLoad(const zRoot* obj);
    /// false once the resumed load is past its bounds or the program is
    /// asked to end; true when none is resumed
    bool WithinResumedLoad();
    /// ends the resumed load; false, with its line, when it went past
    bool EndResumedLoad();
    /// how often a resumed load asks whether the program is to end, in ms
    /// (first a slice after its script began)
    enum { QuitCheckMs = 50 };
    /// a resumed load measures the heap every few nodes (the allocator's
    /// count takes a walk of its free lists) and when it ends
    enum { HeapCheckNodes = 8 };
    /// the most elements a count given by a command may make (joints,
    /// clips, fragments, variations), so that no count a data file names
    /// reaches an allocation unbounded
    enum { MaxDataCount = 4096 };

protected:
    virtual ~zPersistServer();

private:
    zScriptServer* FindOrCreateScriptServer(const char* className);
    bool BeginObjectSave(zRoot* obj, const char* name);
    bool BeginObjectClone(zRoot* obj, const char* name);
    bool EndObjectSave();
    bool EndObjectClone();
    bool IsResumedLoadPastMemory() const;

    zAutoRef<zScriptServer> saver;
    zFile* file;
    Util::Array<zRoot*> objectStack;
    int saveMode;
    zRoot* cloneTarget;
    zRoot* origCwd;
    bool loading;
    zRef<zRoot> loadScope;
    zString loadFile;
    int scriptTimeLimitMs;
    int64_t loadMemory;
    size_t loadHeapAtStart;
    int64_t loadHeapGrowth;
    int64_t loadMemoryLimit;
    bool overLoadMemoryLimit;
    /// the last outermost load: its object (compared only) and file, and
    /// when its script began (steady clock, ns)
    const zRoot* lastLoadObject;
    zString lastLoadFile;
    int64_t loadStartNs;
    /// the resumed load: nesting depth, file, when the program was last
    /// asked whether to end, and why it stopped (none while within bounds)
    enum Stop { NotStopped, StoppedByTime, StoppedByMemory, StoppedByQuit };
    int resumeDepth;
    zString resumedFile;
    size_t resumedHeapAtStart;
    int64_t resumedStartNs;
    int resumedChecks;
    int64_t nextQuitCheckNs;
    Stop resumedStop;
};
