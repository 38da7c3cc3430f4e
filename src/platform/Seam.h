#pragma once

// The slot behind a service that tests replace (the clock, the keyboard
// state, the dialogs, the update check's fetcher): the service in force,
// the default one until another is installed.
//
//   class Clock : public Seam<Clock, SystemClock> { ... };
//   Clock::instance().now();
//   ManualClock& clock = Clock::installNew<ManualClock>();
//   Clock::install(nullptr);   // the default again

#include <memory>
#include <utility>

template <class Interface, class Default>
class Seam {
public:
    // The service in force.
    static Interface& instance() { return *slot(); }

    // Puts `service` in force (the one before is destroyed); nullptr puts a
    // new default in force.
    static void install(std::unique_ptr<Interface> service)
    {
        slot() = service ? std::move(service) : std::make_unique<Default>();
    }

    // Installs a new `Service` and hands it out for the caller to steer.
    template <class Service>
    static Service& installNew()
    {
        auto service = std::make_unique<Service>();
        Service& ref = *service;
        install(std::move(service));
        return ref;
    }

private:
    static std::unique_ptr<Interface>& slot()
    {
        static std::unique_ptr<Interface> service = std::make_unique<Default>();
        return service;
    }
};
