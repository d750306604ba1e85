#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"Fireline, a first-person shooter"};
    app.set_version_flag("--version", std::string("fireline ") + FIRELINE_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
