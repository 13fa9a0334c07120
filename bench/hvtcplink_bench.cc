//------------------------------------------------------------------------------
//  A 200-turn match on the 32x32 bundled map handed to the sample opponent
//  program over loopback and back, the way the turn machine does it: one
//  poll of the server per frame. Reports the longest frame (the main
//  thread must never wait for the link), the bytes each way and the time
//  to the answer. Needs the sample program built into "data/ai/".
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <atomic>
#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include "game/net/hvclient.h"
#include "game/net/hvtcpserver.h"
#include "platform/system/process.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"

using namespace BundledMatch;

namespace
{
/// 200 complete turns of moves that end at once
bool
MakeLongMatch(HvSession& session)
{
    // If the bundled map can't be made into a session, false goes back before anything is changed,
    // and the caller skips the benchmark.
    if (!MakeSession(session, "05_great_plains_1.xml", 3, 4))
    {
        return false;
    }
    // Any turns that came with the session are dropped, so the history holds just what the loops
    // below add: turns 1 to 200, with player 1's move before player 2's in each.
    session.GetTurns().Clear();
    HvCommand end;
    end.SetType(HvCommand::EndMove);
    for (int turn = 1; turn <= 200; turn++)
    {
        for (int player = 1; player <= 2; player++)
        {
            HvGameMove move;
            move.SetVersion(1);
            move.SetTurnNumber(turn);
            move.SetPlayer(player);
            move.AddCommand(end);
            session.AddMove(move);
        }
    }
    // After the 400 finished moves, turn 201 is appended without a move, so the match handed over
    // is still open.
    HvGameTurn next;
    next.SetTurnNumber(201);
    session.GetTurns().Append(next);
    session.SetCurrentPlayer(2);
    return true;
}

void
BM_MatchToProgramAndBack(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    std::string program = TestSupport::SourceDir() + "/data/ai/hvopponent";
    HvSession session;
    // The program is tested first: when it is absent or not executable, the || stops there and no
    // match is built.
    if (access(program.c_str(), X_OK) != 0 || !MakeLongMatch(session))
    {
        state.SkipWithError("the sample program or the bundled map is missing");
        return;
    }
    // The match is written once, before the timed loop, so the cost of turning it into text is in
    // neither the frame times nor the round trip.
    zString text = zString("@SESSION@") + session.Write();
    for (auto _ : state)
    {
        Ptr<Net::HvTcpServer> server = Net::HvTcpServer::Create();
        // Port 0 lets the system pick a free port. The number is known once Open has succeeded, so
        // the program is started after it and gets the port in its argument.
        server->SetAddress("self", 0);
        if (!server->Open())
        {
            state.SkipWithError("no server");
            return;
        }
        Platform::SpawnOptions options;
        options.detachConsole = true;
        std::string arg = "127.0.0.1:" + std::to_string(server->GetPort()) + ":2:CUSTOM_KI";
        Platform::SpawnDetached(program, { arg }, options);

        double longest = 0.0;
        bool sent = false;
        zString reply;
        auto start = std::chrono::steady_clock::now();
        // One limit of 120 seconds covers the whole exchange, so a program that never answers ends
        // the loop instead of hanging the run.
        auto deadline = start + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline)
        {
            auto t0 = std::chrono::steady_clock::now();
            // A Send that returns false is no error here: it is tried again in the next pass. Once
            // it has returned true it isn't called again, so the match goes out a single time.
            if (!sent)
            {
                sent = server->Send(text, 0);
            }
            // Nothing is received until the match is sent. The 10 characters compared are the
            // whole of "2@SESSION@"; a message that starts differently doesn't end the loop.
            bool got = sent && server->ReceiveMessage(reply, 0) && 0 == strncmp(reply.Get(), "2@SESSION@", 10);
            // The frame time is taken before the sleep below, so the 1 ms pause counts in the
            // round trip but not in the longest frame.
            double frame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, frame);
            if (got)
            {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        server->Close();
        state.counters["longest_frame_ms"] = longest;
        state.counters["round_trip_ms"] = total;
        // The 8 is the length field in front of a message, as in the "00000001" of the burst in
        // the next benchmark.
        state.counters["sent_bytes"] = text.Length() + 8;
        state.counters["reply_bytes"] = reply.Length() + 8;
        if (reply.IsEmpty())
        {
            state.SkipWithError("no answer from the program");
        }
        // Gives the started program up to 100 x 10 ms, about a second, to exit and be collected;
        // the loop ends early once no child is left to wait for.
        for (int i = 0; i < 100 && Platform::ReapChildren() > 0; i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}
BENCHMARK(BM_MatchToProgramAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

/// a burst of short messages already in the inbox, taken one by one: each
/// costs its own length, so the time grows with the count, not its square
void
BM_ManyShortMessagesTaken(benchmark::State& state)
{
    TestSupport::OpenCoreServer();
    const int count = (int)state.range(0);
    std::string burst;
    for (int i = 0; i < count; i++)
    {
        // Eight digits of length and one byte of content: 9 bytes a message, so 100000 messages
        // make a burst of 900000 bytes.
        burst += "00000001x";
    }
    Ptr<Net::HvTcpServer> server = Net::HvTcpServer::Create();
    server->SetAddress("self", 0);
    Net::HvClient peer;
    if (!server->Open() || !peer.Connect("127.0.0.1", server->GetPort()))
    {
        state.SkipWithError("no loopback link");
        return;
    }
    // The peer counts as connected only when the server has seen it, so Recv is called until the
    // connection shows up.
    while (server->GetNumConnections() < 1)
    {
        server->Recv();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        std::atomic<bool> sent{ false };
        // The burst is sent from a second thread because it can be larger than the socket buffers:
        // a blocking send on this thread would wait for a reader that never gets its turn. The
        // flag is atomic since both threads use it.
        std::thread writer([&] {
            peer.SendRaw(burst.data(), (int)burst.size());
            sent = true;
        });
        while (!sent)
        {
            server->Recv();
        }
        writer.join();
        // The writer being done doesn't mean that all bytes were read; some may still wait in the
        // socket. They are drained here, so the timed part takes messages from the inbox.
        while (server->Recv() > 0)
        {
        }
        state.ResumeTiming();
        int got = 0;
        zString msg;
        // The count is tested first, so no receive is tried after the last message; a failed
        // receive ends the loop early and shows up as a wrong count below.
        while (got < count && server->ReceiveMessage(msg, 0))
        {
            got++;
        }
        if (got != count)
        {
            state.SkipWithError("messages missing");
            break;
        }
    }
    state.SetComplexityN(count);
    server->Close();
}
BENCHMARK(BM_ManyShortMessagesTaken)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
} // namespace
