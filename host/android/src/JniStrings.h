#pragma once

#include <jni.h>

#include <string>

namespace zolhost {

// A Java string's characters as standard UTF-8, given back to the JVM before returning. Null reads
// as empty; false (exception cleared) when the JVM cannot hand the characters out.
bool utf8FromJava(JNIEnv* env, jstring text, std::string& out);

}  // namespace zolhost
