#pragma once
//------------------------------------------------------------------------------
/**
    @class Remote::RemoteServer

    The program's side of the remote tool link: an external track editor
    sends commands and receives notifications over the kernel's IPC link
    (port name "mirevale", 12804, on 127.0.0.1 only; peers of this user
    only, at most eight at once, each dropped unless it sends "~handshake"
    within a few seconds; the IPC layer consumes "~handshake", "~close"
    and "~echo").

    A message is a command line ("name arg=value ..."), an XML document
    with the root "Command" (its "name" picks the handler), or a
    "SplittedMessage" chunk of such a document. Each gets one reply to its
    sender: "<ok>", "<error>" (the handler failed, or the message was
    refused), "<unknown>", "<empty>" or "<invalid>" (not a text). Every
    byte comes from outside: malformed input is a log line and "<error>",
    never a stop. Split messages are collected per connection, up to
    MaxMessageSize bytes; a chunk that does not complete its message ends
    the frame's reading.

    Dormant: it is registered with the factory, but no component of the
    program opens it or calls Trigger. Whoever does opens it, calls
    Trigger once per frame on the main thread while the managers exist,
    and closes it. Further commands join through AttachCommandHandler and
    AttachXmlCommandHandler.
*/
#include "framework/foundation/refcounted.h"
#include "foundation/util/dictionary.h"

class zIpcPacket;
class zIpcServer;
class zStream;
namespace Util
{
class CmdLineArgs;
}

namespace Remote
{
//------------------------------------------------------------------------------
/**
    One split message being collected: the expected size (0: idle) and the
    chunks so far.
*/
class MessageBuffer : public Foundation::RefCounted
{
    FoundationDeclareClass(MessageBuffer);
public:
    /// the largest "MessageSize" accepted
    enum { MaxMessageSize = 4 << 20 };

    MessageBuffer();
    bool IsActive() const { return this->messageSize > 0; }
    bool IsComplete() const { return this->messageBuffer.Length() == this->messageSize; }
    /// false for a size outside 1..MaxMessageSize
    bool SetMessageSize(int num);
    int GetMessageSize() const { return this->messageSize; }
    /// false (nothing appended) when the chunk would pass the size
    bool AppendChunk(const zString& chunk);
    zString GetMessage() const;
    void Reset();

private:
    zString messageBuffer;
    int messageSize;
};

//------------------------------------------------------------------------------
/// base of the command-line commands
class CommandHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(CommandHandler);
public:
    CommandHandler();
    virtual void OnRegister();
    virtual void OnUnregister();
    /// carries out one command; false makes the reply "<error>"
    virtual bool HandleCommand(const Util::CmdLineArgs& args);
    bool IsRegistered() const { return this->isRegistered; }

protected:
    ~CommandHandler() override;
    bool isRegistered;
};

//------------------------------------------------------------------------------
/// base of the XML commands; the stream stands on the "Command" root
class XmlCommandHandler : public Foundation::RefCounted
{
    FoundationDeclareClass(XmlCommandHandler);
public:
    XmlCommandHandler();
    virtual void OnRegister();
    virtual void OnUnregister();
    virtual bool HandleCommand(zStream& stream);
    bool IsRegistered() const { return this->isRegistered; }

protected:
    ~XmlCommandHandler() override;
    bool isRegistered;
};

//------------------------------------------------------------------------------
class RemoteServer : public Foundation::RefCounted
{
    FoundationDeclareClass(RemoteServer);
public:
    /// connections at once; when all are taken, a new one takes the seat
    /// of the one idle longest (no text for a minute), else it is refused
    enum { MaxConnections = 8 };
    /// the longest text a packet carries with its zero byte
    enum { MaxTextLength = 65532 };

    RemoteServer();
    static RemoteServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// listens and attaches the commands; false (and closed) when the port cannot be opened
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the port Open listens on; 0 lets the system pick a free one
    void SetPortNum(uint16_t port) { this->portNum = port; }
    /// the port listened on while open
    uint16_t GetPortNum() const;
    /// the IPC server while open
    zIpcServer* GetIpcServer() const { return this->ipcServer; }

    void AttachCommandHandler(const zString& cmdName, CommandHandler* cmdHandler);
    void RemoveCommandHandler(const zString& cmdName);
    bool HasCommandHandler(const zString& cmdName) const { return this->commandHandlers.Contains(cmdName); }
    void AttachXmlCommandHandler(const zString& cmdName, XmlCommandHandler* cmdHandler);
    void RemoveXmlCommandHandler(const zString& cmdName);
    bool HasXmlCommandHandler(const zString& cmdName) const { return this->xmlCommandHandlers.Contains(cmdName); }
    /// the command names in registry order
    Util::Array<zString> GetCommandNames() const { return this->commandHandlers.KeysAsArray(); }

    /// reads and answers the waiting messages; once per frame
    void Trigger();
    /// a notification to every handshaken editor; one longer than a packet
    /// is spread over several complete notifications, never cut; nothing
    /// while closed
    void Send(const zString& text);

    /// the split message being collected for a connection, or null
    MessageBuffer* GetMessageBuffer(int clientId) const;

protected:
    ~RemoteServer() override;

private:
    /// false: a split message is incomplete and the frame's reading ends
    bool HandleMessage(const zIpcPacket& packet, int clientId);
    bool HandleXml(const zString& text, int clientId);
    void HandleCommandLine(const zString& text, int clientId);
    /// runs the XML command the stream's root holds
    void HandleXmlCommand(zStream& stream, int clientId);
    void Reply(int clientId, const char* text);
    void DropMessageBuffer(int clientId);
    /// forgets the collections of connections that are gone
    void SweepMessageBuffers();
    void SendPacket(const zString& text);

    static RemoteServer* Singleton;
    bool isOpen;
    uint16_t portNum;
    Util::Dictionary<zString, Ptr<CommandHandler>> commandHandlers;
    Util::Dictionary<zString, Ptr<XmlCommandHandler>> xmlCommandHandlers;
    zIpcServer* ipcServer;
    Util::Dictionary<int, Ptr<MessageBuffer>> messageBuffers;
};

/// a text made safe for an XML attribute value
zString XmlEscape(const zString& text);
} // namespace Remote

FoundationRegisterClass(Remote::RemoteServer)
FoundationRegisterClass(Remote::MessageBuffer)
FoundationRegisterClass(Remote::CommandHandler)
FoundationRegisterClass(Remote::XmlCommandHandler)
