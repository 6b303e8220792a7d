#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// A loopback server on its own thread that answers every request with a body
// that never ends, as fast as the client takes it or one byte at a time. It
// writes with blocking sockets, so it holds no more than one chunk itself and
// shows only what the client buffers.
class HostileServer
{
public:
    enum class Mode {
        EndlessChunked, // Transfer-Encoding: chunked, chunk after chunk
        EndlessUnsized, // no length, bytes until the client hangs up
        Trickle, // Content-Length: 100000, then one byte per interval
    };

    HostileServer(Mode mode, QByteArray contentType,
                  std::chrono::milliseconds trickleInterval = std::chrono::milliseconds(1000));
    ~HostileServer();
    HostileServer(const HostileServer &) = delete;
    HostileServer &operator=(const HostileServer &) = delete;

    // A _data() table's column "mode" with a row for each endless answer.
    static void addEndlessRows();

    [[nodiscard]] QString baseUrl() const;
    // Body bytes written so far, over all connections.
    [[nodiscard]] qint64 bytesSent() const { return m_sent; }

private:
    void serve();
    void answer(int client);
    bool send(int client, const QByteArray &bytes);

    Mode m_mode;
    QByteArray m_contentType;
    std::chrono::milliseconds m_interval;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

// Peak resident memory of this process, for tests that bound what an answer
// may cost: reset the peak, run, read how far it rose.
namespace ProcessMemory {
// Resets the kernel's high-water mark and gives the resident size now, bytes.
qint64 resetPeak();
// The high-water mark since the last reset, bytes.
qint64 peak();
} // namespace ProcessMemory
