/*
 * Compiles and links a vertex and a fragment shader into one program and sets its uniforms by
 * name. The setters write to whichever program is current, so Use must be called before Set. Build
 * must succeed before either is useful.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace sk {

namespace {
// Returns 0 on failure, with the shader deleted and the log in error, so the caller has nothing to
// release for this stage.
GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion, so it lives as long as the program needs it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    return true;
}

// A name the program lacks yields -1, which is cached too; glUniform calls silently ignore that
// location.
GLint ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void ShaderProgram::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void ShaderProgram::Set(const char* n, const glm::vec2& v) { glUniform2fv(Location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* n, const glm::vec3& v) { glUniform3fv(Location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* n, const glm::vec4& v) { glUniform4fv(Location(n), 1, glm::value_ptr(v)); }
// GL_FALSE means no transpose: glm already stores columns first, as GL expects.
void ShaderProgram::Set(const char* n, const glm::mat4& v) { glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace sk
