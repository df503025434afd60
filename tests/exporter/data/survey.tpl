Tasks:<?QZ:Loop:Task?> <?QZ:MB:Task.Name?><?QZ:EndLoop:Task?>
Matrices:<?QZ:Loop:Matrix?> <?QZ:MB:Matrix.Name?><?QZ:EndLoop:Matrix?>
Groups:<?QZ:Loop:TaskGroup?> <?QZ:MB:TaskGroup.Name?><?QZ:EndLoop:TaskGroup?>
