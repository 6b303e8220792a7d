// What another start sends over the single-instance socket. A message is
// taken or refused whole, and the arguments taken travel again unchanged.
#include "desktop/singleinstance.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const std::optional<QStringList> arguments = SingleInstance::argumentsIn(fuzzBytes(data, size));
    if (!arguments)
        return 0;
    const QByteArray message = SingleInstance::messageFor(*arguments);
    fuzzCheck(message.size() < SingleInstance::MaxMessageBytes, "a message fits the limit");
    const std::optional<QStringList> back = SingleInstance::argumentsIn(message);
    fuzzCheck(back.has_value(), "a message made here is taken");
    fuzzCheck(*back == arguments->mid(0, back->size()), "arguments travel unchanged, cut only from the end");
    return 0;
}
