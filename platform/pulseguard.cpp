// SDL's PulseAudio driver asks the server for its default devices whenever a
// device changes, and reads the answer without looking at it. A server that
// stalls for longer than libpulse waits for an answer (30 s) gets the question
// answered with nothing, and SDL's thread then crashes the whole program. The
// program therefore brings its own pa_context_get_server_info, exported from
// the executable so that SDL's calls reach it before libpulse's: it asks
// libpulse's and passes only real answers on.

#include <pulse/introspect.h>
#include <pulse/operation.h>

#include <dlfcn.h>

#include <memory>

namespace {

struct Question {
    pa_server_info_cb_t callback;
    void* userdata;
};

void Answer(pa_context* context, const pa_server_info* info, void* question)
{
    const auto* asked = static_cast<const Question*>(question);
    if (info)
        asked->callback(context, info, asked->userdata);
}

// Done or cancelled (the connection went away), the question is over.
void Settled(pa_operation* operation, void* question)
{
    const pa_operation_state_t state = pa_operation_get_state(operation);
    if (state != PA_OPERATION_RUNNING)
        delete static_cast<Question*>(question);
}

} // namespace

extern "C" pa_operation* pa_context_get_server_info(pa_context* context, pa_server_info_cb_t callback, void* userdata)
{
    static const auto library = reinterpret_cast<decltype(&pa_context_get_server_info)>(
        dlsym(RTLD_NEXT, "pa_context_get_server_info"));
    if (!library)
        return nullptr;
    if (!callback)
        return library(context, nullptr, userdata);
    auto question = std::make_unique<Question>(Question {callback, userdata});
    pa_operation* operation = library(context, Answer, question.get());
    if (operation)
        pa_operation_set_state_callback(operation, Settled, question.release());
    return operation;
}
