#pragma once

#include <atomic>
#include <cstdint>

// Band and level changes and the type timer's model switch, on their way from the thread that
// made them to the audio thread, which alone touches the models once the processor is prepared.
//
// The audio thread takes everything at the start of its next block and applies it as a timer
// that switched at once would have: the changes made before the switch, with their values as
// they stood at the switch, while the model that was the target then is still the target; then
// the switch; then the changes made after it, with the parameters' values now. One atomic word
// holds both the changes not yet taken and the phase of the switch request, so that taking the
// changes and learning on which side of the switch they fall is a single step.
//
// Threads: any number of threads note changes; one thread (the message thread's timer) requests
// switches; one thread (the audio thread) takes; clear runs only while no block runs, but a
// request may be half-written on another thread meanwhile. Nothing here allocates, locks or
// waits.
class ModelChangeHandOver
{
public:
    static constexpr int maxParameters = 12;

    // A set of changes: bit i hands parameter i's value to the three models.
    static constexpr uint32_t valueBit (int index) noexcept { return 1u << index; }
    static constexpr uint32_t allValueBits = (1u << maxParameters) - 1u;

    // A switch that the timer requested and no block has carried out yet.
    struct Switch
    {
        int32_t model = 0;
        // Changes made before the switch: they go to the model that was the target then, with
        // the values they had at the switch.
        uint32_t changesBefore = 0;
        float valuesBefore[maxParameters] {};
        // When the timer switched again before any block carried out its first switch: values
        // changed in between, which the models hold when the last switch is carried out.
        uint32_t valuesBetween = 0;
        float valuesAtSwitch[maxParameters] {};
    };

    // Any thread.
    void addChanges (uint32_t changes) noexcept
    {
        word.fetch_or (changes & allValueBits, std::memory_order_acq_rel);
    }

    // The timer's thread: a switch to modelNow() after every change noted so far; valueOf (i)
    // gives parameter i's value now. Both are read only once the request is being written, so
    // that a clear before then has every value it put in place read here. False while the audio thread is taking the previous request at
    // this very moment, or when clear ran while this request was being written (its model and
    // values may be older than what clear's caller put in place): ask again shortly, with the
    // values as they are then.
    template <typename ModelNow, typename ValueOf>
    bool requestSwitch (ModelNow&& modelNow, ValueOf&& valueOf)
    {
        auto current = word.load (std::memory_order_relaxed);
        for (;;)
        {
            const auto phase = phaseOf (current);
            if (phase == taking || phase == filling)
                return false;

            if (word.compare_exchange_weak (current, filling, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
        }

        const auto changes = current & allValueBits;
        const int32_t model = modelNow();

        if (phaseOf (current) == idle)
        {
            request = {};
            request.changesBefore = changes;
            for (int i = 0; i < maxParameters; ++i)
                if ((changes & valueBit (i)) != 0)
                    request.valuesBefore[i] = valueOf (i);
        }
        else
        {
            request.valuesBetween |= changes;
            for (int i = 0; i < maxParameters; ++i)
                if ((changes & valueBit (i)) != 0)
                    request.valuesAtSwitch[i] = valueOf (i);
        }

        request.model = model;

        // Changes noted while the request was being written follow the switch: they stay.
        current = word.load (std::memory_order_relaxed);
        for (;;)
        {
            const bool cancelled = (current & cancelledBit) != 0;
            const auto next = (current & allValueBits) | (cancelled ? idle : ready);
            if (word.compare_exchange_weak (current, next, std::memory_order_acq_rel, std::memory_order_relaxed))
                return ! cancelled;
        }
    }

    // The audio thread, at the start of a block. Returns true with the waiting switch in
    // switchToMake when there is one; changesAfter gets the changes to apply after it (or, with
    // no switch, the changes to apply now).
    bool take (Switch& switchToMake, uint32_t& changesAfter) noexcept
    {
        auto current = word.load (std::memory_order_relaxed);
        for (;;)
        {
            const auto phase = phaseOf (current);
            if (phase == filling)
            {
                // A switch is being requested right now: changes noted since follow it, so they
                // wait for the next block, which carries out the switch first.
                changesAfter = 0;
                return false;
            }

            const auto next = phase == ready ? taking : idle;
            if (word.compare_exchange_weak (current, next, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
        }

        changesAfter = current & allValueBits;
        if (phaseOf (current) != ready)
            return false;

        switchToMake = request;
        publishPhase (idle);
        return true;
    }

    // Only while no block runs (syncDsp, which gives the models every value afresh): drops the
    // changes and a waiting switch. A request being written at this moment was made with what
    // stood before: it is cancelled, and its requestSwitch answers false.
    void clear() noexcept
    {
        auto current = word.load (std::memory_order_relaxed);
        while (! word.compare_exchange_weak (current, phaseOf (current) == filling ? filling | cancelledBit : idle,
                                             std::memory_order_acq_rel, std::memory_order_relaxed))
        {
        }
    }

    // For tests and checks: what is waiting, without taking it.
    uint32_t peekChanges() const noexcept { return word.load() & allValueBits; }
    bool hasWaitingSwitch() const noexcept { return phaseOf (word.load()) == ready; }
    // The model of the waiting switch; meaningful on the timer's thread while hasWaitingSwitch.
    int32_t getWaitingSwitchModel() const noexcept { return request.model; }

private:
    static constexpr int phaseShift = maxParameters;
    static constexpr uint32_t idle = 0u << phaseShift;
    static constexpr uint32_t filling = 1u << phaseShift; // the timer writes the request
    static constexpr uint32_t ready = 2u << phaseShift;   // a request waits for the audio thread
    static constexpr uint32_t taking = 3u << phaseShift;  // the audio thread copies it out
    // With filling only: clear ran while the request was being written.
    static constexpr uint32_t cancelledBit = 4u << phaseShift;

    static constexpr uint32_t phaseOf (uint32_t value) noexcept { return value & (3u << phaseShift); }

    // Sets the phase, keeping the changes noted meanwhile; releases what was written before.
    void publishPhase (uint32_t phase) noexcept
    {
        auto current = word.load (std::memory_order_relaxed);
        while (! word.compare_exchange_weak (current, (current & allValueBits) | phase,
                                             std::memory_order_acq_rel, std::memory_order_relaxed))
        {
        }
    }

    std::atomic<uint32_t> word { 0 };
    // Written only in the filling phase and read only in the taking phase.
    Switch request;
};
