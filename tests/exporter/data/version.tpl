<?QZ:System:Subsystem?> <?QZ:System:Version?> on <?QZ:System:Metabase?>
