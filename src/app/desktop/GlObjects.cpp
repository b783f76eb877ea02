/*
 * Creates OpenGL objects, handing each new name to an owning handle, and turns GLSL sources into
 * linked programs. A program build sends each stage through Compile, which adapts the source text
 * before the driver sees it, then links the two shaders. Failures come back as text in the
 * caller's error string. All of it needs a current GL context.
 */
#include "app/desktop/GlObjects.h"

namespace desktop {

GlBuffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return GlBuffer(id);
}
GlVertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return GlVertexArray(id);
}
GlTexture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return GlTexture(id);
}
GlRenderbuffer MakeRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return GlRenderbuffer(id);
}

GlTexture MakeColorTarget(int width, int height) {
  GlTexture texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minification filter expects mipmaps; with only level 0 allocated, the texture
  // would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

GlFramebuffer MakeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return GlFramebuffer(id);
}

namespace {
#ifdef __EMSCRIPTEN__
// WebGL2 compiles GLSL ES 3.00: the desktop's shaders build there under its version line, with the
// precisions ES asks a fragment shader to state.
constexpr const char* kDesktopVersion = "#version 330 core";
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\n"
    "precision highp sampler2DArrayShadow;\nprecision highp sampler3D;\nprecision highp samplerCube;\n"
    "precision highp samplerCubeShadow;\n";
#endif

GLuint Compile(GLenum stage, const char* source, const char* name, const std::string& defines,
               std::string& error) {
  GLuint shader = glCreateShader(stage);
  std::string text(source);
#ifdef __EMSCRIPTEN__
  // Only the version text is swapped, so the newline that followed it stays and the shader body
  // still starts on its own line.
  if (text.starts_with(kDesktopVersion))
    text = kEsHeader + text.substr(std::string_view(kDesktopVersion).size());
#endif
  if (!defines.empty()) {
    // The version line must stay first.
    const std::size_t line = text.starts_with("#version") ? text.find('\n') : std::string::npos;
    // With "#version 330 core\n" the newline is at index 17, so the defines go in at 18; a source
    // without a version line gets them at 0.
    text.insert(line == std::string::npos ? 0 : line + 1, defines);
  }
  source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(shader);
    // GL never names a shader 0, so Build can take it as failure.
    return 0;
  }
  return shader;
}
}  // namespace

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error, const std::string& defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, defines, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, defines, error);
  if (!fs) {
    // Shader names have no owning handle here, so each exit must delete them by hand.
    glDeleteShader(vs);
    return false;
  }
  // Held locally until linked: a failed link deletes this program and leaves program_ as it was.
  GlProgramId program(glCreateProgram());
  glAttachShader(program.id(), vs);
  glAttachShader(program.id(), fs);
  glLinkProgram(program.id());
  // Attached shaders are only marked for deletion and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program.id(), sizeof log, nullptr, log);
    error = std::string(name) + " shader program does not link: " + log;
    return false;
  }
  // The move deletes any program built earlier, so uniform locations taken from it must be looked
  // up again.
  program_ = std::move(program);
  return true;
}

}  // namespace desktop
