// The "bic-online" command of velcheck: tests a BIC against the public BIC
// directory service through the public C interface of libVelSwift.
//
//   bic-online BIC [--proxy HOST:PORT] [--timeout SECONDS]
//
// Declared as kBicOnlineCommand (command.h). Prints the result and its
// text, e.g. "3 Es wurden 3 Datensätze gefunden.", with --json one object
//   {"bic":"COBADEFFXXX","code":3,"result":"found","text":"...","detail":"Ok"}
// Exit status: 0 records found; 1 no record; 3 the service answered but
// its count could not be read; 2 usage error, no answer from the service
// (-200), an answer that cannot be read (-300), or no BIC service.
#ifndef VEL_TOOLS_VELCHECK_BIC_ONLINE_COMMAND_H_
#define VEL_TOOLS_VELCHECK_BIC_ONLINE_COMMAND_H_

namespace vel {

// The exit status of a result of VelSwiftTestBic, as described above.
int BicOnlineExitStatus(int result);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BIC_ONLINE_COMMAND_H_
