// A peer program's stand-in for completion messages: a listener on a thread
// under the peer's endpoint name, answering each attempt from a list and
// recording the frames it took in.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/PeerNotification.h"

namespace zelkor::test {

class PeerStandIn {
public:
  static constexpr int kGenerousWaitMs = 10000; // a bound on a wait, never waited out

  PeerStandIn(const std::string& name, std::vector<int32_t> answers) : m_answers(std::move(answers)) {
    m_listening = m_listener.Listen(name);
    if (m_listening)
      m_thread = std::thread([this] { Serve(); });
  }
  ~PeerStandIn() {
    if (m_thread.joinable())
      m_thread.join();
  }
  PeerStandIn(const PeerStandIn&) = delete;
  PeerStandIn& operator=(const PeerStandIn&) = delete;

  bool Listening() const { return m_listening; }
  void Join() { m_thread.join(); }
  const std::vector<PeerFrame>& Frames() const { return m_frames; }

private:
  void Serve() {
    for (const int32_t answer : m_answers) {
      PeerFrame frame;
      if (!m_listener.ReceiveOne(kGenerousWaitMs, [answer](const PeerFrame&) { return answer; }, frame))
        return;
      m_frames.push_back(frame);
    }
  }

  PeerListener m_listener;
  std::vector<int32_t> m_answers;
  std::vector<PeerFrame> m_frames;
  bool m_listening = false;
  std::thread m_thread;
};

} // namespace zelkor::test
