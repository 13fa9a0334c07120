//------------------------------------------------------------------------------
//  hvopponent: a sample external opponent program.
//
//  Started by the game with one argument, "address:port:player:CUSTOM_KI".
//  It connects to the game, and for every "@SESSION@" message (the match)
//  answers "player@READY", computes the move of the built-in computer
//  opponent and returns "player@SESSION@" with the match holding the move.
//  It ends on "@TERMINATE@" or when the game closes the connection.
//------------------------------------------------------------------------------
#include "foundation/core/debug.h"
#include <cstdio>
#include <cstring>
#include <chrono>
#include <thread>
#include "foundation/core/coreserver.h"
#include "foundation/util/array.h"
#include "game/clients/hvaiclient.h"
#include "game/net/hvclient.h"

namespace
{
/// steps the computer opponent may take for one move
const int MaxSteps = 100000;

bool
ParseArgument(const char* arg, zString& address, int& port, int& player)
{
    Util::Array<zString> parts = zString(arg).Tokenize(":");
    if (4 != parts.Size() || !(parts[3] == "CUSTOM_KI") || !parts[1].IsValidInt() || !parts[2].IsValidInt())
    {
        return false;
    }
    address = parts[0];
    port = parts[1].AsInt();
    player = parts[2].AsInt();
    return port > 0 && port < 65536 && (1 == player || 2 == player);
}
} // namespace

int Play(const zString& address, int port, int player);

int
main(int argc, char** argv)
{
    zString address;
    int port = 0;
    int player = 0;
    if (2 != argc || !ParseArgument(argv[1], address, port, player))
    {
        fprintf(stderr, "usage: hvopponent ADDRESS:PORT:PLAYER:CUSTOM_KI\n");
        return 2;
    }
    Ptr<Core::CoreServer> core = Core::CoreServer::Create();
    core->Open();
    int result = Play(address, port, player);
    core->Close();
    core = 0;
    return result;
}

//------------------------------------------------------------------------------
int
Play(const zString& address, int port, int player)
{
    Net::HvClient link;
    for (int attempt = 0; !link.Connect(address, port); attempt++)
    {
        if (attempt >= 50)
        {
            fprintf(stderr, "hvopponent: no game at %s:%d\n", Core::QuotedText(address.Get()).Get(), port);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    zString prefix;
    prefix.Format("%d@", player);
    while (link.IsConnected())
    {
        zString message;
        if (!link.Receive(message, 1000))
        {
            continue;
        }
        if (message == "@TERMINATE@")
        {
            break;
        }
        if (0 != strncmp(message.Get(), "@SESSION@", 9))
        {
            continue;
        }
        zString match = message.ExtractToEnd(9);
        link.Send(prefix + "READY");
        Client::HvAiClient ai;
        ai.SetPlayer(player);
        if (0 != ai.ReadSession(match))
        {
            fprintf(stderr, "hvopponent: the match did not read\n");
            continue;
        }
        bool done = false;
        for (int step = 0; step < MaxSteps && !done; step++)
        {
            done = ai.ComputeMove(zString());
        }
        if (done)
        {
            link.Send(prefix + "SESSION@" + ai.WriteSession());
        }
    }
    return 0;
}
