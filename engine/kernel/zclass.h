#pragma once
//------------------------------------------------------------------------------
/**
    @class zClass

    The record of one registered engine class: its lower-case name, proper
    name, superclass, instance size, creator and script commands.
*/
#include <cstddef>
#include <cstdint>
#include "engine/kernel/zhashlist.h"

class zClass;
class zCmdProto;
class zCmd;
class zKernelServer;
class zKeyArray;
class zRoot;

typedef bool (*zClassInitFunction)(zClass*, zKernelServer*);
typedef zRoot* (*zClassCreatorFunction)();
typedef void (*zCmdHandler)(void*, zCmd*);
/// whether the one instance of a class that may exist once lives
typedef bool (*zClassInstanceQuery)();

/// flags of a command registration
enum zCmdFlags : unsigned
{
    zCmdRemoteSafe = 0,
    zCmdHostAccess = 1,  // touches files, assigns, processes or script text
};

class zClass : public zHashNode
{
public:
    zClass(const char* name, zKernelServer* ks, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc);
    ~zClass();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    /// a new instance with this class set; not named or linked; null with a
    /// message when the class may exist only once and does
    zRoot* NewObject();
    /// the class and its subclasses may exist only once (servers); the query tells whether it does
    void SetSingleInstance(zClassInstanceQuery query) { this->instanceQuery = query; }
    /// this class or a superclass may exist only once and its instance lives
    bool SingleInstanceExists() const;
    /// data files (object scripts) may make objects of the class and its subclasses
    void SetDataClass() { this->dataClass = DataTree; }
    /// data files may make objects of the class itself, whose subclasses
    /// (servers among them) may reach further than it does
    void SetDataClassOnly() { this->dataClass = DataOnly; }
    /// the class is a data class, or a subclass of one that passes it on
    bool IsDataClass() const;
    const char* GetName() const { return zHashNode::GetName(); }
    void SetProperName(const char* str) { this->properName = str; }
    const char* GetProperName() const { return this->properName.Get(); }
    zClass* GetSuperClass() const { return this->superClass; }
    void AddSubClass(zClass* cl);
    void RemSubClass(zClass* cl);
    void AddRef() { this->refCount++; }
    void RemRef();
    int GetRefCount() const { return this->refCount; }
    void SetInstanceSize(int size) { this->instanceSize = size; }
    int GetInstanceSize() const { return this->instanceSize; }
    /// this class or a superclass has the name
    bool IsA(const char* className) const;
    zClass* GetSucc() const { return (zClass*)zHashNode::GetSucc(); }

    void BeginCmds();
    void AddCmd(const char* proto_def, uint32_t id, zCmdHandler cmd_proc, unsigned flags = zCmdRemoteSafe);
    void AddCmd(zCmdProto* cmdProto);
    void EndCmds();
    void BeginScriptCmds(int numBuckets);
    /// commands written in script run outside any sandbox: host access
    void AddScriptCmd(zCmdProto* cmdProto);
    void EndScriptCmds() {}
    zCmdProto* FindCmdByName(const char* name) const;
    zCmdProto* FindCmdById(uint32_t id) const;
    /// the class's own commands, or null
    zHashList* GetCmdList() const { return this->cmdList; }
    /// the sorted table of own and inherited commands, or null
    zKeyArray* GetCmdTable() const { return this->cmdTable; }

private:
    zKernelServer* kernelServer;
    zClass* superClass;
    zString properName;
    zHashList* cmdList;
    zKeyArray* cmdTable;
    zHashList* scriptCmdList;
    int refCount;
    int instanceSize;
    zClassInitFunction initFunction;
    zClassCreatorFunction creatorFunction;
    zClassInstanceQuery instanceQuery;
    enum { NoData, DataOnly, DataTree } dataClass;
};

/// a command id: the first character in the most significant byte
constexpr uint32_t
zCmdId(const char (&s)[5])
{
    return ((uint32_t)(unsigned char)s[0] << 24) | ((uint32_t)(unsigned char)s[1] << 16) |
           ((uint32_t)(unsigned char)s[2] << 8) | (uint32_t)(unsigned char)s[3];
}
