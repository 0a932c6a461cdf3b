/*
 * The handler just stores to a volatile sig_atomic_t, which the language allows at any point of
 * interruption; raised() polls it later.
 */
#include "TerminationSignal.h"

#include <csignal>

namespace skarvel {
namespace {

volatile std::sig_atomic_t gRaised = 0;

void Raise(int) { gRaised = 1; }

}  // namespace

void TerminationSignal::Install() {
    struct sigaction sa {};
    sa.sa_handler = Raise;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool TerminationSignal::raised() { return gRaised != 0; }

}  // namespace skarvel
