/*
 * Stores and restores functions that are parts of other functions, singly or as lists. Reading a
 * single member puts a default in place of a null result, whereas reading a list keeps null
 * entries and leaves the decision to the caller. Both report failure through their result.
 */
#include "Quarn/Math/FunctionMember.h"

#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/TypeSerializer.h"

namespace Quarn::Math {

using namespace Serialization;

template <>
TMember<IConstant> CreateDefaultFunction() {
    // Makes a new object that the member owns.
    return std::make_unique<CConstant>();
}

template <>
TMember<IFunction> CreateDefaultFunction() {
    // Wraps the shared instance instead of creating an object; the same goes for the average
    // below.
    return TMember<IFunction>(CIdentityFunction::GetInstance());
}

template <>
TMember<IBinaryFunction> CreateDefaultFunction() {
    return TMember<IBinaryFunction>(CAverageFunction::GetInstance());
}

template <class I>
bool WriteMember(IWriteDataStream& stream, const char* name, const TMember<I>& member) {
    return stream.WriteObject(name, CTypeSerializer(member.Get()));
}

template <class I>
bool ReadMember(const IReadDataStream& stream, const char* name, TMember<I>& member) {
    // The old member is given up before the outcome is known, so a failed read does not keep it.
    member = ReadTypedPointer<I>(stream, name);
    if (member) return true;
    member = CreateDefaultFunction<I>();
    return false;
}

// The template bodies are visible only in this source, so other sources link against these
// instances. A further function kind needs its own pair here and a CreateDefaultFunction
// specialization.
template bool WriteMember(IWriteDataStream&, const char*, const TMember<IConstant>&);
template bool WriteMember(IWriteDataStream&, const char*, const TMember<IFunction>&);
template bool WriteMember(IWriteDataStream&, const char*, const TMember<IBinaryFunction>&);
template bool ReadMember(const IReadDataStream&, const char*, TMember<IConstant>&);
template bool ReadMember(const IReadDataStream&, const char*, TMember<IFunction>&);
template bool ReadMember(const IReadDataStream&, const char*, TMember<IBinaryFunction>&);

bool WriteFunctionList(IWriteDataStream& stream, const char* name, const char* itemName,
                       const FunctionList& functions) {
    std::vector<CTypeSerializer> writers;
    // Null entries get a writer too, so the others keep their positions.
    for (const auto& function : functions) writers.emplace_back(function.Get());
    return stream.WriteObject(name, TVectorSerializer(writers, itemName));
}

bool ReadFunctionList(const IReadDataStream& stream, const char* name, const char* itemName, FunctionList& functions) {
    std::vector<TRuntimeDeSerializer<IFunction>> readers;
    const bool ok = stream.ReadObject(name, TDynamicVectorDeSerializer(readers, itemName));
    functions.clear();
    // Runs after a failure as well; TNFunctionsAggregate, for one, then clears the list itself.
    for (auto& reader : readers) functions.emplace_back(reader.TakeObject());
    return ok;
}

}  // namespace Quarn::Math
