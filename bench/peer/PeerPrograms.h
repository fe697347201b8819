#pragma once

// The programs of ovira-bench-peer, one per first argument.
#include <string>
#include <vector>

namespace peer {

// respond ADDRESS KEY IDENTIFY-ARGUMENT IDENTIFY-ANSWER (hex)
int runResponder(const std::vector<std::string>& args);
// send FROM TO COUNT
int runSender(const std::vector<std::string>& args);
// receive ADDRESS COUNT
int runReceiver(const std::vector<std::string>& args);

} // namespace peer
