//------------------------------------------------------------------------------
//  remoteserver.cc
//------------------------------------------------------------------------------
#include "framework/remote/remoteserver.h"
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zipcpacket.h"
#include "engine/kernel/zipcserver.h"
#include "engine/util/zstream.h"
#include "foundation/core/debug.h"
#include "framework/util/cmdlineargs.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs the link between the program and its remote tools: it listens on the local machine, turns
// each text received into a call of a named handler, and broadcasts notifications. Open creates
// the IPC server and fills the two handler registries; after that Trigger has to be called again
// and again, as messages are taken and handled only there. Text starting with "<?xml" goes through
// HandleXml, other text through HandleCommandLine, and the answer goes back to the client that
// asked. Long XML may arrive in chunks, collected per client id in messageBuffers. Close undoes
// everything Open did.
FoundationImplementClass(Remote::RemoteServer, Foundation::RefCounted)
FoundationImplementClass(Remote::MessageBuffer, Foundation::RefCounted)
FoundationImplementClass(Remote::CommandHandler, Foundation::RefCounted)
FoundationImplementClass(Remote::XmlCommandHandler, Foundation::RefCounted)

namespace Remote
{
// Set by the constructor and cleared by the destructor; it does not keep the server alive.
RemoteServer* RemoteServer::Singleton = 0;

namespace
{
const char* const PortName = "mirevale";
// The loopback address, so programs on other machines cannot connect.
const char* const HostName = "127.0.0.1";

// an editor may stay idle as long as it likes; only one that never
// handshakes is dropped (after the IPC server's admission time)
const double NoTimeout = 1.0e9;
// but when all seats are taken, a new editor takes the seat of the one
// that has sent no text for longest, once that is this many seconds ago
const double IdleSeatTime = 60.0;

// the commands, attached in this order; classes the factory does not know
// (yet) are left out
struct HandlerEntry
{
    const char* name;
    const char* className;
    // Chooses the registry and the base class that Open casts to, so it must match the class named
    // in the entry.
    bool xml;
};
const HandlerEntry Handlers[] = {
    { "togglepause", "Remote::TogglePause", false },
    { "updatecamera", "Remote::UpdateCamera", false },
    { "toggledebug", "Remote::ToggleDebug", false },
    { "createentity", "Remote::CreateEntity", false },
    { "deleteentity", "Remote::DeleteEntity", false },
    { "cutscenecontrol", "Remote::CutsceneControl", false },
    { "loadlevelcommand", "Remote::LoadLevelCommand", false },
    { "sequencercommand", "Remote::SequencerCommand", false },
    { "setcamkeyrequest", "Remote::SetCamKeyRequest", false },
    { "createsequence", "Remote::CreateSequence", true },
    { "updatedsequencedata", "Remote::UpdatedSequenceData", true },
};

/// a whole positive decimal number no larger than max, else -1
int
ParseSize(const zString& text, int max)
{
    const char* s = text.Get();
    // strtoll would accept leading blanks and a sign, so the first character has to be a digit.
    if (!s || (*s < '0') || (*s > '9'))
    {
        return -1;
    }
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // value would look like a fault.
    errno = 0;
    char* end = 0;
    long long v = strtoll(s, &end, 10);
    // With max 5000, "4096" gives 4096, while "4096x", "0" and "5001" all give -1.
    if ((0 != errno) || (0 != *end) || (v <= 0) || (v > max))
    {
        return -1;
    }
    return (int)v;
}
} // namespace

//------------------------------------------------------------------------------
zString
XmlEscape(const zString& text)
{
    std::string out;
    // One pass over the source, so the "&" of an entity just written is not escaped again: "a<b"
    // becomes "a&lt;b". A null text gives an empty string.
    for (const char* p = text.Get(); p && *p; p++)
    {
        switch (*p)
        {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += *p; break;
        }
    }
    return zString(out.c_str());
}

//------------------------------------------------------------------------------
MessageBuffer::MessageBuffer() :
    messageSize(0)
{
}

bool
MessageBuffer::SetMessageSize(int num)
{
    // This also refuses the -1 that ParseSize returns for bad text; the old size then stays.
    if ((num <= 0) || (num > MaxMessageSize))
    {
        return false;
    }
    this->messageSize = num;
    return true;
}

bool
MessageBuffer::AppendChunk(const zString& chunk)
{
    // Checked before appending, so a refused chunk leaves the collected text unchanged. With a
    // size of 10, chunks of 6 and 4 fit, but 6 and 5 fail at the second.
    if ((this->messageBuffer.Length() + chunk.Length()) > this->messageSize)
    {
        return false;
    }
    this->messageBuffer.Append(chunk);
    return true;
}

zString
MessageBuffer::GetMessage() const
{
    z_assert(this->IsActive());
    return this->messageBuffer;
}

void
MessageBuffer::Reset()
{
    // With the size at 0, a chunk that is not empty is refused until SetMessageSize is called
    // again.
    this->messageSize = 0;
    this->messageBuffer.Clear();
}

//------------------------------------------------------------------------------
CommandHandler::CommandHandler() :
    isRegistered(false)
{
}

CommandHandler::~CommandHandler()
{
    // A handler has to leave the registry before its last reference goes; Close and
    // RemoveCommandHandler see to that.
    z_assert(!this->isRegistered);
}

void
CommandHandler::OnRegister()
{
    // One handler object cannot be attached under two names.
    z_assert(!this->isRegistered);
    this->isRegistered = true;
}

void
CommandHandler::OnUnregister()
{
    z_assert(this->isRegistered);
    this->isRegistered = false;
}

bool
CommandHandler::HandleCommand(const Util::CmdLineArgs&)
{
    z_assert(this->isRegistered);
    // The base class does nothing and accepts, which the client sees as "<ok>".
    return true;
}

//------------------------------------------------------------------------------
XmlCommandHandler::XmlCommandHandler() :
    isRegistered(false)
{
}

XmlCommandHandler::~XmlCommandHandler()
{
    z_assert(!this->isRegistered);
}

void
XmlCommandHandler::OnRegister()
{
    z_assert(!this->isRegistered);
    this->isRegistered = true;
}

void
XmlCommandHandler::OnUnregister()
{
    z_assert(this->isRegistered);
    this->isRegistered = false;
}

bool
XmlCommandHandler::HandleCommand(zStream&)
{
    z_assert(this->isRegistered);
    return true;
}

//------------------------------------------------------------------------------
RemoteServer::RemoteServer() :
    isOpen(false),
    portNum(zIpcAddress::PortOfName(PortName)),
    ipcServer(0)
{
    // Only one server may exist at a time. Constructing it settles the port number but does not
    // listen yet; that is left to Open.
    z_assert(0 == Singleton);
    Singleton = this;
}

RemoteServer::~RemoteServer()
{
    if (this->isOpen)
    {
        // Handlers assert in their destructors that they are unregistered, so an open server is
        // closed properly first.
        this->Close();
    }
    z_assert(Singleton);
    Singleton = 0;
}

RemoteServer*
RemoteServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

uint16_t
RemoteServer::GetPortNum() const
{
    // While listening, the IPC server's own port is reported, otherwise the one worked out from
    // the name.
    return this->ipcServer ? this->ipcServer->GetPortNum() : this->portNum;
}

//------------------------------------------------------------------------------
bool
RemoteServer::Open()
{
    z_assert(!this->IsOpen());
    z_assert(0 == this->ipcServer);
    this->ipcServer = new zIpcServer(zIpcAddress(HostName, this->portNum));
    if (!this->ipcServer->IsValid())
    {
        z_printf("Remote::Server: cannot listen on port %d; the remote tool link stays closed!\n", (int)this->portNum);
        // Removed again so that ipcServer is 0 and a later Open passes its asserts. No handler has
        // been attached at this point.
        delete this->ipcServer;
        this->ipcServer = 0;
        return false;
    }
    this->ipcServer->SetMaxClients(MaxConnections);
    this->ipcServer->SetClientTimeout(NoTimeout);
    // one user's idle connections cannot hold every seat for ever
    this->ipcServer->SetIdleSeatTime(IdleSeatTime);
    // Has to come before the loop, because the Attach methods assert that the server is open.
    this->isOpen = true;

    Foundation::Factory* factory = Foundation::Factory::Instance();
    for (const HandlerEntry& h : Handlers)
    {
        // A class left out here is not an error: Open still succeeds, and its command is answered
        // "<unknown>".
        if (!factory->ClassExists(h.className))
        {
            continue;
        }
        Foundation::RefCounted* obj = factory->Create(h.className);
        if (h.xml)
        {
            // The factory returns the common base class, so the type is checked before the
            // static_cast relies on it.
            z_assert(obj->IsA(XmlCommandHandler::RTTI));
            this->AttachXmlCommandHandler(h.name, static_cast<XmlCommandHandler*>(obj));
        }
        else
        {
            z_assert(obj->IsA(CommandHandler::RTTI));
            this->AttachCommandHandler(h.name, static_cast<CommandHandler*>(obj));
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
RemoteServer::Close()
{
    z_assert(this->IsOpen());
    z_assert(0 != this->ipcServer);
    // Handlers are told before the registry is cleared, since clearing may destroy them and their
    // destructors assert that they are unregistered. This also covers handlers attached after
    // Open; they have to be attached again after the next one.
    for (IndexT i = 0; i < this->commandHandlers.Size(); i++)
    {
        this->commandHandlers.ValueAtIndex(i)->OnUnregister();
    }
    this->commandHandlers.Clear();
    for (IndexT i = 0; i < this->xmlCommandHandlers.Size(); i++)
    {
        this->xmlCommandHandlers.ValueAtIndex(i)->OnUnregister();
    }
    this->xmlCommandHandlers.Clear();
    // Split messages still being collected are lost.
    this->messageBuffers.Clear();
    delete this->ipcServer;
    this->ipcServer = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
RemoteServer::AttachCommandHandler(const zString& cmdName, CommandHandler* cmdHandler)
{
    z_assert(this->IsOpen());
    z_assert(cmdName.IsValid());
    z_assert(0 != cmdHandler);
    // A name has to be free; replacing a handler means removing the old one first.
    z_assert(!this->commandHandlers.Contains(cmdName));
    this->commandHandlers.Add(cmdName, cmdHandler);
    cmdHandler->OnRegister();
}

void
RemoteServer::RemoveCommandHandler(const zString& cmdName)
{
    z_assert(this->IsOpen());
    z_assert(cmdName.IsValid());
    z_assert(this->commandHandlers.Contains(cmdName));
    // Comes before Erase, which may release the last reference to the handler.
    this->commandHandlers[cmdName]->OnUnregister();
    this->commandHandlers.Erase(cmdName);
}

void
RemoteServer::AttachXmlCommandHandler(const zString& cmdName, XmlCommandHandler* cmdHandler)
{
    z_assert(this->IsOpen());
    z_assert(cmdName.IsValid());
    z_assert(0 != cmdHandler);
    z_assert(!this->xmlCommandHandlers.Contains(cmdName));
    this->xmlCommandHandlers.Add(cmdName, cmdHandler);
    cmdHandler->OnRegister();
}

void
RemoteServer::RemoveXmlCommandHandler(const zString& cmdName)
{
    z_assert(this->IsOpen());
    z_assert(cmdName.IsValid());
    z_assert(this->xmlCommandHandlers.Contains(cmdName));
    this->xmlCommandHandlers[cmdName]->OnUnregister();
    this->xmlCommandHandlers.Erase(cmdName);
}

//------------------------------------------------------------------------------
MessageBuffer*
RemoteServer::GetMessageBuffer(int clientId) const
{
    IndexT i = this->messageBuffers.FindIndex(clientId);
    // 0 means that no split message is under way for this client. The pointer is borrowed and must
    // not be used after DropMessageBuffer.
    return (InvalidIndex == i) ? 0 : this->messageBuffers.ValueAtIndex(i).get_unsafe();
}

void
RemoteServer::DropMessageBuffer(int clientId)
{
    // HandleXml also calls this for faults found before a collection was stored, so a missing
    // entry is fine.
    if (this->messageBuffers.Contains(clientId))
    {
        this->messageBuffers.Erase(clientId);
    }
}

void
RemoteServer::SweepMessageBuffers()
{
    // Runs backwards because erasing moves the later entries down: when index 2 of 5 goes, entries
    // 3 and 4 move, but they have been looked at already.
    for (IndexT i = this->messageBuffers.Size() - 1; i >= 0; i--)
    {
        // A client that leaves in the middle of a split message would otherwise keep its
        // collection here.
        if (!this->ipcServer->HasClient(this->messageBuffers.KeyAtIndex(i)))
        {
            this->messageBuffers.EraseAtIndex(i);
        }
    }
}

//------------------------------------------------------------------------------
void
RemoteServer::Trigger()
{
    z_assert(this->IsOpen());
    z_assert(0 != this->ipcServer);
    bool waiting = this->ipcServer->Poll();
    if (waiting)
    {
        zIpcPacket packet;
        int clientId = -1;
        while (this->ipcServer->TakeMessage(packet, clientId))
        {
            // False comes only from HandleXml, for a chunk that does not complete its message. It
            // ends the loop, and further messages are left for a later Trigger.
            if (!this->HandleMessage(packet, clientId))
            {
                break;
            }
        }
    }
    // Done even when nothing is waiting, so collections of clients that left quietly go too.
    this->SweepMessageBuffers();
}

//------------------------------------------------------------------------------
void
RemoteServer::Reply(int clientId, const char* text)
{
    // nothing when the connection is gone or not handshaken
    this->ipcServer->Send(clientId, zIpcPacket(text));
}

//------------------------------------------------------------------------------
bool
RemoteServer::HandleMessage(const zIpcPacket& packet, int clientId)
{
    zString text;
    if (!packet.GetString(text))
    {
        this->Reply(clientId, "<invalid>");
        z_printf("Remote::Server: invalid command received! Not a string!\n");
        return true;
    }
    if (text.IsEmpty())
    {
        this->Reply(clientId, "<empty>");
        z_printf("Remote::Server: empty command received\n");
        return true;
    }
    // The declaration has to be the very first text: with a blank before it the message is parsed
    // as a command line.
    if (0 == strncmp(text.Get(), "<?xml", 5))
    {
        return this->HandleXml(text, clientId);
    }
    // Command lines do not touch messageBuffers, so one may arrive between two chunks without
    // harming the collection.
    this->HandleCommandLine(text, clientId);
    return true;
}

//------------------------------------------------------------------------------
void
RemoteServer::HandleCommandLine(const zString& text, int clientId)
{
    Util::CmdLineArgs args;
    if (!args.Parse(text))
    {
        z_printf("Remote::Server: invalid command line received: %s!\n", Core::QuotedText(text.Get()).Get());
        this->Reply(clientId, "<error>");
        return;
    }
    // A line that does not parse is answered "<error>", a parsed one without a handler
    // "<unknown>", so the tool can tell them apart.
    IndexT i = this->commandHandlers.FindIndex(args.GetCmdName());
    if (InvalidIndex == i)
    {
        this->Reply(clientId, "<unknown>");
        z_printf("Remote::Server: unknown command received: %s!\n", Core::QuotedText(args.GetCmdName().Get()).Get());
        return;
    }
    // held: a command may change the registry
    Ptr<CommandHandler> handler = this->commandHandlers.ValueAtIndex(i);
    bool ok = handler->HandleCommand(args);
    this->Reply(clientId, ok ? "<ok>" : "<error>");
}

//------------------------------------------------------------------------------
/**
    A split-message chunk is appended to its connection's collection; the
    completed text is then handled like any XML text. Any fault drops the
    collection and is answered "<error>".
*/
bool
RemoteServer::HandleXml(const zString& text, int clientId)
{
    zStream stream;
    // Faults in a client's text have to come back through OpenString and HasError, which are
    // tested below and in HandleXmlCommand.
    stream.SetFatalErrors(false);
    if (!stream.OpenString(text))
    {
        z_printf("Remote::Server: xml message does not parse!\n");
        // The bad text may have been the next chunk, so the collection can no longer be completed
        // correctly.
        if (this->GetMessageBuffer(clientId))
        {
            z_printf("Remote::Server: split message dropped!\n");
            this->DropMessageBuffer(clientId);
        }
        this->Reply(clientId, "<error>");
        return true;
    }
    MessageBuffer* buffer = this->GetMessageBuffer(clientId);
    if (stream.GetCurrentNodeName() == "SplittedMessage")
    {
        const char* fault = 0;
        // No collection yet makes this the first chunk. Only here is "MessageSize" read; later
        // chunks need just "MessageValue".
        if (!buffer)
        {
            Ptr<MessageBuffer> fresh = MessageBuffer::Create();
            if (!stream.HasAttr("MessageSize"))
            {
                fault = "first chunk without \"MessageSize\"";
            }
            else if (!fresh->SetMessageSize(ParseSize(stream.GetString("MessageSize"), MessageBuffer::MaxMessageSize)))
            {
                fault = "bad or too large \"MessageSize\"";
            }
            else
            {
                // Stored before the value is checked; if that fails, the fault branch below takes
                // it out again.
                this->messageBuffers.Add(clientId, fresh);
                buffer = fresh;
            }
        }
        // After a fault in the first chunk buffer is still 0, so the fault test has to stand
        // before each use of it.
        if (!fault && !stream.HasAttr("MessageValue"))
        {
            fault = "chunk without \"MessageValue\"";
        }
        if (!fault && !buffer->AppendChunk(stream.GetString("MessageValue")))
        {
            fault = "chunks longer than \"MessageSize\"";
        }
        if (fault)
        {
            z_printf("Remote::Server: split message refused: %s!\n", fault);
            this->DropMessageBuffer(clientId);
            this->Reply(clientId, "<error>");
            return true;
        }
        if (!buffer->IsComplete())
        {
            // No answer is sent for a partial message; the client hears back only after the last
            // chunk or a fault. For a size of 10, a chunk of 6 ends here and the following 4
            // continue below.
            return false;
        }
        // Taken out before the drop, which ends the life of buffer.
        zString whole = buffer->GetMessage();
        this->DropMessageBuffer(clientId);
        // The same stream is opened again on the joined text, so HandleXmlCommand reads whole and
        // split messages alike.
        stream.Close();
        if (!stream.OpenString(whole))
        {
            z_printf("Remote::Server: split message does not parse!\n");
            this->Reply(clientId, "<error>");
            return true;
        }
        // Splitting works one level deep; a joined text is not collected a second time.
        if (stream.GetCurrentNodeName() == "SplittedMessage")
        {
            z_printf("Remote::Server: split message holds another split message!\n");
            this->Reply(clientId, "<error>");
            return true;
        }
    }
    else if (buffer)
    {
        // Ordinary XML must not interrupt a split message: the order of the chunks is in doubt, so
        // neither text is carried out.
        z_printf("Remote::Server: xml text while a split message is incomplete; both dropped!\n");
        this->DropMessageBuffer(clientId);
        this->Reply(clientId, "<error>");
        return true;
    }
    this->HandleXmlCommand(stream, clientId);
    return true;
}

//------------------------------------------------------------------------------
void
RemoteServer::HandleXmlCommand(zStream& stream, int clientId)
{
    // The stream stands on the root element here, which for a split message is the root of the
    // joined text.
    if (stream.GetCurrentNodeName() != "Command")
    {
        z_printf("Remote::Server: xml message with the root '%s' instead of 'Command'!\n", Core::QuotedText(stream.GetCurrentNodeName().Get()).Get());
        this->Reply(clientId, "<error>");
        return;
    }
    if (!stream.HasAttr("name"))
    {
        z_printf("Remote::Server: xml command without a name!\n");
        this->Reply(clientId, "<error>");
        return;
    }
    zString name = stream.GetString("name");
    if (name.IsEmpty())
    {
        z_printf("Remote::Server: invalid xml message!\n");
        return;
    }
    IndexT i = this->xmlCommandHandlers.FindIndex(name);
    if (InvalidIndex == i)
    {
        this->Reply(clientId, "<unknown>");
        z_printf("Remote::Server: unknown xml command received: %s!\n", Core::QuotedText(name.Get()).Get());
        return;
    }
    // Held for the call, as in HandleCommandLine, because the command may change the registry.
    Ptr<XmlCommandHandler> handler = this->xmlCommandHandlers.ValueAtIndex(i);
    // A handler can return true although one of its reads failed, so the stream's error state also
    // decides the answer.
    bool ok = handler->HandleCommand(stream) && !stream.HasError();
    if (stream.HasError())
    {
        z_printf("Remote::Server: xml command '%s': %s\n", Core::QuotedText(name.Get()).Get(), stream.GetError().Get());
    }
    this->Reply(clientId, ok ? "<ok>" : "<error>");
}

//------------------------------------------------------------------------------
void
RemoteServer::SendPacket(const zString& text)
{
    // Goes to all clients, unlike Reply, which answers one.
    this->ipcServer->SendToAll(zIpcPacket(text.Get()));
}

/**
    A notification that does not fit one packet is a "TrackEditor"
    document whose "Command" holds many child elements (keys): the
    children are spread over several notifications with the same head.
    Anything that still does not fit is dropped with a line, never cut.
*/
void
RemoteServer::Send(const zString& text)
{
    if (!this->isOpen)
    {
        return;
    }
    // The usual case: the text goes out as it is, without a look at its structure.
    if (text.Length() <= MaxTextLength)
    {
        this->SendPacket(text);
        return;
    }
    const std::string all(text.Get(), (size_t)text.Length());
    const std::string tail = "</Command></TrackEditor>";
    std::vector<std::string> parts;
    std::string head;
    size_t cmd = all.find("<Command");
    size_t headEnd = (std::string::npos == cmd) ? std::string::npos : all.find('>', cmd);
    // Splitting needs a "Command" with an opening and a closing tag. A "/" before the ">" means it
    // closes itself and has no children. The size test comes before the compare, so that head and
    // tail cannot overlap and the lengths below do not wrap.
    bool fits = (std::string::npos != headEnd) && ('/' != all[headEnd - 1]) &&
                (all.size() >= headEnd + 1 + tail.size()) &&
                (0 == all.compare(all.size() - tail.size(), tail.size(), tail));
    if (fits)
    {
        // Includes the XML declaration and the "TrackEditor" tag, so each part becomes a complete
        // document.
        head = all.substr(0, headEnd + 1);
        const std::string body = all.substr(headEnd + 1, all.size() - tail.size() - headEnd - 1);
        // What remains for children in one packet after head and tail, which are repeated in each.
        const size_t room = (size_t)MaxTextLength - head.size() - tail.size();
        // the children, each with the blanks that follow it, packed greedily
        std::string part;
        size_t pos = 0;
        while (fits && (pos < body.size()))
        {
            // Works only for flat children that close themselves. XmlEscape turns ">" into "&gt;",
            // so an escaped value cannot contain this end mark.
            size_t end = body.find("/>", pos);
            // Also refuses loose text between the children, as each piece has to start with "<".
            fits = ('<' == body[pos]) && (std::string::npos != end);
            if (!fits)
            {
                break;
            }
            end += 2;
            // Taking the blanks along puts pos on the "<" of the next child.
            while ((end < body.size()) && (' ' == body[end]))
            {
                end++;
            }
            size_t len = end - pos;
            // A single child larger than the room cannot be split further, which makes the whole
            // notification fail.
            fits = (len <= room);
            // With a room of 100 and three children of 40, the first two make a part of 80 and the
            // third starts a new one. An empty part is not stored, since len alone fits the room.
            if (fits && (part.size() + len > room))
            {
                parts.push_back(part);
                part.clear();
            }
            part.append(body, pos, len);
            pos = end;
        }
        // The last part is still open when the loop ends.
        if (!part.empty())
        {
            parts.push_back(part);
        }
    }
    // No packet has gone out by now, so a fault in a late child does not leave the clients with
    // half of the keys.
    if (!fits)
    {
        z_printf("Remote::Server: notification of %d characters does not fit a packet; not sent!\n", text.Length());
        return;
    }
    for (const std::string& p : parts)
    {
        // Parts go out in the order of the children, each no longer than MaxTextLength.
        this->SendPacket(zString((head + p + tail).c_str()));
    }
}
} // namespace Remote
