#include "StartupCheck.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace ko {

namespace {

// Raises the soft limit of resource to at least wanted, as far as the hard
// limit allows; the soft limit then in force.
rlim_t raiseSoftLimit(int resource, rlim_t wanted) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return limit.rlim_cur;
  const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  if (raised > limit.rlim_cur) {
    limit.rlim_cur = raised;
    if (setrlimit(resource, &limit) == 0) return raised;
  }
  return limit.rlim_cur;
}

std::string stackProblem() {
  const rlim_t wanted = static_cast<rlim_t>(STARTUP_STACK_KB) * 1024;
  rlimit before{};
  getrlimit(RLIMIT_STACK, &before);
  const rlim_t now = raiseSoftLimit(RLIMIT_STACK, wanted);
  if (now < wanted) {
    return "unable to start: a stack limit of " + std::to_string(now / 1024) + " KB (" +
           std::to_string(STARTUP_STACK_KB) + " KB needed)";
  }
  if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < wanted) {
    // New threads take their stack size from the limit the process started
    // with, not from the one just raised.
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) == 0) {
      std::size_t size = 0;
      pthread_attr_getstacksize(&attr, &size);
      if (size < wanted) {
        pthread_attr_setstacksize(&attr, wanted);
        pthread_setattr_default_np(&attr);
      }
      pthread_attr_destroy(&attr);
    }
  }
  return {};
}

std::string addressSpaceProblem() {
  const rlim_t wanted = static_cast<rlim_t>(STARTUP_ADDRESS_SPACE_MB) * 1024 * 1024;
  const rlim_t now = raiseSoftLimit(RLIMIT_AS, wanted);
  if (now >= wanted) return {};
  return "unable to start: an address space limit of " + std::to_string(now / (1024 * 1024)) +
         " MB (" + std::to_string(STARTUP_ADDRESS_SPACE_MB) + " MB needed)";
}

// Descriptors that can still be opened, counted up to wanted.
int freeDescriptors(int wanted) {
  std::vector<int> opened;
  for (int i = 0; i < wanted; i++) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  for (int fd : opened) close(fd);
  return static_cast<int>(opened.size());
}

std::string descriptorProblem() {
  int free = freeDescriptors(STARTUP_FREE_DESCRIPTORS);
  if (free < STARTUP_FREE_DESCRIPTORS) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    raiseSoftLimit(RLIMIT_NOFILE, limit.rlim_cur + static_cast<rlim_t>(STARTUP_FREE_DESCRIPTORS));
    free = freeDescriptors(STARTUP_FREE_DESCRIPTORS);
  }
  if (free >= STARTUP_FREE_DESCRIPTORS) return {};
  return "unable to start: " + std::to_string(free) + " free file descriptors (" +
         std::to_string(STARTUP_FREE_DESCRIPTORS) + " needed)";
}

// Starts the threads all at once, each waiting until the last is started.
std::string threadProblem() {
  std::promise<void> go;
  const std::shared_future<void> started = go.get_future().share();
  std::vector<std::thread> threads;
  std::string problem;
  for (int i = 0; i < STARTUP_THREADS; i++) {
    try {
      threads.emplace_back([started] { started.wait(); });
    } catch (const std::system_error& error) {
      problem = "unable to start: cannot run " + std::to_string(STARTUP_THREADS) + " threads (" +
                std::strerror(error.code().value()) + ")";
      break;
    }
  }
  go.set_value();
  for (std::thread& thread : threads) thread.join();
  return problem;
}

}  // namespace

std::string startupProblem() {
  // The stack first: threads started after it get the raised size.
  std::string problem = stackProblem();
  if (problem.empty()) problem = addressSpaceProblem();
  if (problem.empty()) problem = descriptorProblem();
  if (problem.empty()) problem = threadProblem();
  return problem;
}

}  // namespace ko
